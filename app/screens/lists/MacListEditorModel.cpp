#include "MacListEditorModel.h"

#include "app/services/HexColor.h"

using namespace Qt::StringLiterals;

QColor MacListEditorModel::accent() const
{
    return colorFromHex(m_draft.accentHex);
}

QColor MacListEditorModel::color(const QString &hex)
{
    return colorFromHex(hex);
}

MacListEditorModel::MacListEditorModel(MacUserList draft, bool isNew, QObject *parent)
    : QObject(parent)
    , m_draft(std::move(draft))
    , m_isNew(isNew)
{ }

QStringList MacListEditorModel::icons()
{
    return { u"list.bullet.rectangle"_s, u"star.fill"_s, u"sparkles"_s, u"film"_s, u"tv"_s,
        u"dot.radiowaves.left.and.right"_s };
}

QStringList MacListEditorModel::accents()
{
    return { u"22B8D4"_s, u"9B5CFF"_s, u"F59E0B"_s, u"EF4444"_s, u"10B981"_s, u"F472B6"_s };
}

void MacListEditorModel::edit(QString MacUserList::*field, const QString &value)
{
    if (m_draft.*field == value)
        return;
    m_draft.*field = value;
    emit draftChanged();
}

void MacListEditorModel::setName(const QString &name)
{
    edit(&MacUserList::name, name);
}

void MacListEditorModel::setNote(const QString &note)
{
    edit(&MacUserList::note, note);
}

void MacListEditorModel::setIcon(const QString &icon)
{
    edit(&MacUserList::icon, icon);
}

void MacListEditorModel::setAccentHex(const QString &accentHex)
{
    edit(&MacUserList::accentHex, accentHex);
}

MacUserList MacListEditorModel::result(const QDateTime &now) const
{
    MacUserList copy = m_draft;
    copy.name = copy.name.trimmed();
    copy.note = copy.note.trimmed();
    copy.updatedAt = now;
    return copy;
}

void MacListEditorModel::save()
{
    if (canSave())
        emit saveRequested();
}

void MacListEditorModel::cancel()
{
    emit cancelRequested();
}
