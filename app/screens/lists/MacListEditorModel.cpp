/*
 * Holds a draft copy of one list and changes it through one bounded edit helper. save and cancel
 * only emit requests; the owner reads result() to store the trimmed draft. Once limitReached is
 * set it stays set for the editor's life.
 */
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
{
    // A name of millions of characters (hand-edited data) would hold the
    // text field up for seconds.
    m_limitReached = m_draft.name.size() > MacUserList::maxNameLength
        || m_draft.note.size() > MacUserList::maxNoteLength;
    // The limit is judged on the stored texts before they are replaced by their shown forms.
    m_draft.name = m_draft.shownName();
    m_draft.note = m_draft.shownNote();
}

QStringList MacListEditorModel::icons()
{
    return { u"list.bullet.rectangle"_s, u"star.fill"_s, u"sparkles"_s, u"film"_s, u"tv"_s,
        u"dot.radiowaves.left.and.right"_s };
}

QStringList MacListEditorModel::accents()
{
    return { u"22B8D4"_s, u"9B5CFF"_s, u"F59E0B"_s, u"EF4444"_s, u"10B981"_s, u"F472B6"_s };
}

void MacListEditorModel::edit(QString MacUserList::*field, const QString &value, qsizetype maxLength)
{
    // Every field is bounded; icon and accent use the name's length limit.
    const QString bounded = MacUserList::bounded(value, maxLength);
    const bool cut = bounded.size() < value.size();
    // The signal is skipped only when the value is unchanged and nothing was cut.
    if (m_draft.*field == bounded && !cut)
        return;
    // A cut text is told again, so the field shows what was kept.
    m_draft.*field = bounded;
    // Never cleared: after any edit is cut, limitReached stays true even if the text is shortened
    // later.
    m_limitReached = m_limitReached || cut;
    emit draftChanged();
}

void MacListEditorModel::setName(const QString &name)
{
    edit(&MacUserList::name, name, MacUserList::maxNameLength);
}

void MacListEditorModel::setNote(const QString &note)
{
    edit(&MacUserList::note, note, MacUserList::maxNoteLength);
}

void MacListEditorModel::setIcon(const QString &icon)
{
    edit(&MacUserList::icon, icon, MacUserList::maxNameLength);
}

void MacListEditorModel::setAccentHex(const QString &accentHex)
{
    edit(&MacUserList::accentHex, accentHex, MacUserList::maxNameLength);
}

MacUserList MacListEditorModel::result(const QDateTime &now) const
{
    MacUserList copy = m_draft;
    // Trimming happens only here, so spaces typed while editing are kept; canSave checks the same
    // trimmed name.
    copy.name = copy.name.trimmed();
    copy.note = copy.note.trimmed();
    copy.updatedAt = now;
    return copy;
}

void MacListEditorModel::save()
{
    // An empty or whitespace-only name sends nothing.
    if (canSave())
        emit saveRequested();
}

void MacListEditorModel::cancel()
{
    emit cancelRequested();
}
