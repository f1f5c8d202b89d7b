/*
 * Drives the add-to-list sheet. The item is held in m_content and handed to the lists model for
 * its marks, and toggles go straight to the store. startNewList opens an editor; its save creates
 * the list and puts the item in it. At most one editor exists at a time, and closing it schedules
 * its deletion.
 */
#include "MacAddToListSheetController.h"

#include "MacListStore.h"

MacAddToListSheetController::MacAddToListSheetController(MacListStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_lists(store)
{ }

MacAddToListSheetController::MacAddToListSheetController(QObject *parent)
    : MacAddToListSheetController(MacListStore::shared(), parent)
{ }

void MacAddToListSheetController::setTurkish(bool turkish)
{
    // The language lives in the lists model; an unchanged value sends no signal.
    if (turkish == m_lists.turkish())
        return;
    m_lists.setTurkish(turkish);
    emit turkishChanged();
}

void MacAddToListSheetController::setContent(const MacListContentRef &content)
{
    // Emits even when the same item is set again.
    m_content = content;
    m_lists.setItem(content);
    emit contentChanged();
}

void MacAddToListSheetController::setMovie(qint64 streamId, const QString &title)
{
    setContent(MacListContentRef::movie(streamId, title));
}

void MacAddToListSheetController::setSeries(qint64 streamId, const QString &title)
{
    setContent(MacListContentRef::series(streamId, title));
}

void MacAddToListSheetController::setChannel(const QString &channelId, const QString &title)
{
    setContent(MacListContentRef::channel(channelId, title));
}

void MacAddToListSheetController::toggle(const QString &listId)
{
    // Text that is not a UUID parses to a null id and is ignored.
    const QUuid id(listId);
    if (!id.isNull())
        m_store.toggle(m_content, id);
}

void MacAddToListSheetController::startNewList()
{
    // A second call while an editor is open keeps the existing draft.
    if (m_editor)
        return;
    m_editor = new MacListEditorModel(MacUserList::makeNew(m_store.now()), true, this);
    connect(m_editor, &MacListEditorModel::saveRequested, this, &MacAddToListSheetController::createList);
    connect(m_editor, &MacListEditorModel::cancelRequested, this, &MacAddToListSheetController::closeEditor);
    emit editorChanged();
}

void MacAddToListSheetController::closeEditor()
{
    if (!m_editor)
        return;
    // deleteLater rather than delete, since closeEditor runs from the editor's own cancel signal
    // and, through createList, from its save signal.
    m_editor->deleteLater();
    m_editor = nullptr;
    emit editorChanged();
}

void MacAddToListSheetController::createList()
{
    if (!m_editor)
        return;
    // The list returned by upsert supplies the id that the item is added under.
    const MacUserList stored = m_store.upsert(m_editor->result(m_store.now()));
    m_store.toggle(m_content, stored.id);
    closeEditor();
}
