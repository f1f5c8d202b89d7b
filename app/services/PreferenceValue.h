#pragma once

#include <QObject>
#include <QVariant>

class ObservablePreferences;

// One watched preference for a view:
//   PreferenceValue { id: onboarding; key: "hasCompletedOnboarding" }
//   … onboarding.value … ; onboarding.value = true
// `value` follows every change made through ObservablePreferences.
class PreferenceValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit PreferenceValue(QObject *parent = nullptr);
    PreferenceValue(ObservablePreferences &preferences, QObject *parent = nullptr);

    QString key() const { return m_key; }
    void setKey(const QString &key);
    QVariant value() const;
    void setValue(const QVariant &value);

signals:
    void keyChanged();
    void valueChanged();

private:
    ObservablePreferences &m_preferences;
    QString m_key;
};
