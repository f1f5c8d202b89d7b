#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The parental-control PIN sheet: the PIN typed twice, checked, and written
// into the presenter's settings object (its properties "parentControlPin"
// and "parentControlEnabled"). Save with a valid PIN writes the PIN, then
// switches parental control on and reports `saved`; Cancel switches it off
// and leaves the PIN; the close button writes nothing. Main thread.
class ParentControlSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The presenter's settings; the sheet writes only the two properties.
    Q_PROPERTY(QObject *settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY entriesChanged)
    Q_PROPERTY(QString confirmPin READ confirmPin WRITE setConfirmPin NOTIFY entriesChanged)
    Q_PROPERTY(bool isFormValid READ isFormValid NOTIFY entriesChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)

public:
    explicit ParentControlSheetController(QObject *parent = nullptr);

    QObject *settings() const { return m_settings; }
    void setSettings(QObject *settings);
    QString pin() const { return m_pin; }
    QString confirmPin() const { return m_confirmPin; }
    void setPin(const QString &value);
    void setConfirmPin(const QString &value);
    bool isFormValid() const;
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }

    // Exactly four user-perceived characters, each a number character (one
    // with a Unicode numeric value: any script's digits, fractions, Roman
    // numerals).
    static bool isValidPin(const QString &pin);

    // Empty entries and no error line, for the next presentation.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();
    // The header's close button: closes without writing.
    Q_INVOKABLE void close();

signals:
    void settingsChanged();
    void entriesChanged();
    void errorMessageChanged();
    void saved();
    void dismissRequested();

private:
    void setError(const QString &message);

    QPointer<QObject> m_settings;
    QString m_pin;
    QString m_confirmPin;
    std::optional<QString> m_errorMessage;
};
