#pragma once

#include "MacUserList.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QStringList>

// The draft of the list editor: a private copy of one list that the panel
// edits field by field. Nothing outside changes before save.
class MacListEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the lists controllers")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY draftChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY draftChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY draftChanged)
    Q_PROPERTY(QString accentHex READ accentHex WRITE setAccentHex NOTIFY draftChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY draftChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)
    // A name or note was cut to what a list may hold (on opening or typing).
    Q_PROPERTY(bool limitReached READ limitReached NOTIFY draftChanged)
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(QStringList icons READ icons CONSTANT)
    Q_PROPERTY(QStringList accents READ accents CONSTANT)

public:
    MacListEditorModel(MacUserList draft, bool isNew, QObject *parent = nullptr);

    QString name() const { return m_draft.name; }
    QString note() const { return m_draft.note; }
    QString icon() const { return m_draft.icon; }
    QString accentHex() const { return m_draft.accentHex; }
    void setName(const QString &name);
    void setNote(const QString &note);
    void setIcon(const QString &icon);
    void setAccentHex(const QString &accentHex);

    // Save is offered while the trimmed name is not empty.
    QColor accent() const;
    // A colour from a hex text, black when it is none.
    Q_INVOKABLE static QColor color(const QString &hex);
    bool canSave() const { return !m_draft.name.trimmed().isEmpty(); }
    bool isNew() const { return m_isNew; }
    bool limitReached() const { return m_limitReached; }
    static QStringList icons();
    static QStringList accents();

    // The draft as it is saved: name and note trimmed, updatedAt `now`.
    MacUserList result(const QDateTime &now) const;

    // Asks the presenter to save (when allowed) or to close the editor.
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();

signals:
    void draftChanged();
    void saveRequested();
    void cancelRequested();

private:
    void edit(QString MacUserList::*field, const QString &value, qsizetype maxLength);

    MacUserList m_draft;
    bool m_isNew;
    bool m_limitReached = false;
};
