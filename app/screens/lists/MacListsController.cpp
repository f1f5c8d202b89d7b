/*
 * Drives the lists screen over a MacListStore. It tracks the chosen list, fills three section
 * models with that list's ids and the result of looking them up, and runs the editor and delete
 * panels. Every change of the store or the selection, and every call to appear, bumps a generation
 * counter and starts a lookup through the resolver. The section models show the ids at once with
 * the previous result, and a callback replaces that result only if its generation is still the
 * newest. Edits and removals go through the store, whose listsChanged signal brings the selection
 * and the sections back in line.
 */
#include "MacListsController.h"

#include "MacListStore.h"

#include "app/services/HexColor.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/CountText.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

// Numeric ids become decimal text, which is the key form used by the section models; removeMovie
// and removeSeries turn the key back with toLongLong.
QStringList idTexts(const QList<qint64> &ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts.append(QString::number(id));
    return texts;
}

// Looks up on the thread pool, with the index paths of the playlist active
// when the lookup starts, and answers on the main thread.
void resolveInActivePlaylist(
    const MacListResolution::Request &request, std::function<void(MacListResolution)> done)
{
    StorageService &storage = StorageService::shared();
    // The index paths are read on the calling thread when the lookup starts. A kind with no ids
    // gets no path, so nothing of that kind is looked up.
    const MacListResolution::IndexPaths paths {
        request.movieIds.isEmpty() ? std::nullopt : storage.movieIndexURL(),
        request.seriesIds.isEmpty() ? std::nullopt : storage.seriesIndexURL(),
        request.channelIds.isEmpty() ? std::nullopt : storage.channelIndexURL(),
    };
    QThreadPool::globalInstance()->start([request, paths, done = std::move(done)] {
        MacListResolution result = MacListResolution::lookUp(request, paths);
        // The call is queued to the application object, so done always runs on the main thread,
        // even though lookUp ran on the pool.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, result = std::move(result)] { done(result); },
            Qt::QueuedConnection);
    });
}

} // namespace

MacListsController::MacListsController(MacListStore &store, Resolver resolver, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_resolver(std::move(resolver))
    , m_lists(store)
{
    // Each store change re-checks the selection and starts a new lookup.
    connect(&store, &MacListStore::listsChanged, this, &MacListsController::handleListsChange);
    connect(&store, &MacListStore::unreadableNoticeChanged, this, &MacListsController::unreadableNoticeChanged);
    // Both count texts depend on the list count, the delete target and the language, so any of the
    // three signals refreshes them.
    connect(&m_lists, &MacListsModel::countChanged, this, &MacListsController::countTextsChanged);
    connect(this, &MacListsController::deletingChanged, this, &MacListsController::countTextsChanged);
    connect(this, &MacListsController::turkishChanged, this, &MacListsController::countTextsChanged);
}

MacListsController::MacListsController(QObject *parent)
    : MacListsController(MacListStore::shared(), resolveInActivePlaylist, parent)
{ }

MacListsController::~MacListsController()
{
    *m_alive = false;
}

const MacUserList *MacListsController::selectedList() const
{
    if (m_selectedListId) {
        if (const MacUserList *list = m_store.list(*m_selectedListId))
            return list;
    }
    // A chosen id whose list is gone falls back to the first list, and to none when the store is
    // empty.
    return m_store.lists().isEmpty() ? nullptr : &m_store.lists().first();
}

QString MacListsController::selectedListIdText() const
{
    const MacUserList *list = selectedList();
    return list ? list->id.toString(QUuid::WithoutBraces) : QString();
}

QString MacListsController::selectedName() const
{
    const MacUserList *list = selectedList();
    return list ? list->shownName() : QString();
}

QString MacListsController::selectedNote() const
{
    const MacUserList *list = selectedList();
    return list ? list->shownNote() : QString();
}

QString MacListsController::selectedIcon() const
{
    const MacUserList *list = selectedList();
    return list ? list->icon : QString();
}

QColor MacListsController::selectedAccent() const
{
    const MacUserList *list = selectedList();
    return colorFromHex(list ? list->accentHex : QString());
}

int MacListsController::selectedMovieCount() const
{
    const MacUserList *list = selectedList();
    return list ? int(list->movieIds.size()) : 0;
}

int MacListsController::selectedSeriesCount() const
{
    const MacUserList *list = selectedList();
    return list ? int(list->seriesIds.size()) : 0;
}

int MacListsController::selectedChannelCount() const
{
    const MacUserList *list = selectedList();
    return list ? int(list->channelIds.size()) : 0;
}

void MacListsController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

int MacListsController::selectedItemCount() const
{
    const MacUserList *list = selectedList();
    return list ? int(list->itemCount()) : 0;
}

void MacListsController::setTurkish(bool turkish)
{
    if (turkish == m_turkish)
        return;
    m_turkish = turkish;
    // The section models and the lists model keep their own language flag, so each one is updated
    // here.
    for (MacListSectionModel *section : { &m_movies, &m_series, &m_channels })
        section->setTurkish(turkish);
    m_lists.setTurkish(turkish);
    emit turkishChanged();
}

QString MacListsController::listCountText() const
{
    return CountText::plainCounted(m_lists.count(), LocalizedKey::listCountSuffix,
        m_turkish ? AppLanguage::turkish : AppLanguage::english);
}

QString MacListsController::deletingCountText() const
{
    return CountText::plainCounted(deletingItemCount(), LocalizedKey::listItemsWillBeRemoved,
        m_turkish ? AppLanguage::turkish : AppLanguage::english);
}

void MacListsController::setSelectedListId(std::optional<QUuid> id)
{
    // selectionChanged is emitted even for the same id, but a new lookup starts only when the id
    // really changed.
    const bool changed = id != m_selectedListId;
    m_selectedListId = id;
    emit selectionChanged();
    if (changed)
        resolveSelectedContent();
}

bool MacListsController::showsUnreadableNotice() const
{
    return m_store.hasUnreadableNotice();
}

void MacListsController::dismissUnreadableNotice()
{
    m_store.acknowledgeUnreadableNotice();
}

void MacListsController::appear()
{
    // Only an empty choice is filled in. A fresh lookup starts on every call, even when the
    // selection is unchanged.
    if (!m_selectedListId && !m_store.lists().isEmpty())
        m_selectedListId = m_store.lists().first().id;
    emit selectionChanged();
    resolveSelectedContent();
}

void MacListsController::handleListsChange()
{
    // A chosen id whose list no longer exists is replaced by the first list's id, or cleared when
    // no lists remain.
    if (!(m_selectedListId && m_store.list(*m_selectedListId))) {
        m_selectedListId
            = m_store.lists().isEmpty() ? std::nullopt : std::optional(m_store.lists().first().id);
    }
    emit selectionChanged();
    resolveSelectedContent();
}

void MacListsController::selectList(const QString &listId)
{
    const QUuid id(listId);
    // Text that does not parse as a UUID yields a null id, and the call is then ignored.
    if (!id.isNull())
        setSelectedListId(id);
}

void MacListsController::resolveSelectedContent()
{
    // Bumping the counter first makes every lookup still pending stale, including in the no-list
    // case below.
    const quint64 generation = ++m_generation;
    const MacUserList *list = selectedList();
    if (!list) {
        // With no list, the sections are emptied at once and no resolver is called.
        applyResolved(generation, {});
        return;
    }
    // The sections follow the list's ids at once; what was found comes later.
    m_movies.setContent(idTexts(list->movieIds), m_resolved);
    m_series.setContent(idTexts(list->seriesIds), m_resolved);
    m_channels.setContent(list->channelIds, m_resolved);
    const MacListResolution::Request request { list->movieIds, list->seriesIds, list->channelIds };
    // The callback captures a copy of m_alive as well as this, so it can check the flag before
    // using the controller.
    m_resolver(request, [this, alive = m_alive, generation](MacListResolution result) {
        if (*alive)
            applyResolved(generation, result);
    });
}

void MacListsController::applyResolved(quint64 generation, const MacListResolution &resolution)
{
    // A lookup started before the newest one never replaces its result.
    if (generation != m_generation)
        return;
    m_resolved = resolution;
    // The sections are rebuilt from the list selected now, not from the ids captured when the
    // request was made.
    const MacUserList *list = selectedList();
    m_movies.setContent(list ? idTexts(list->movieIds) : QStringList(), m_resolved);
    m_series.setContent(list ? idTexts(list->seriesIds) : QStringList(), m_resolved);
    m_channels.setContent(list ? list->channelIds : QStringList(), m_resolved);
}

void MacListsController::openEditor(MacUserList draft, bool isNew)
{
    // An open editor is replaced; deleteLater spares the old one if this call came from its own
    // signal.
    if (m_editor)
        m_editor->deleteLater();
    m_editor = new MacListEditorModel(std::move(draft), isNew, this);
    connect(m_editor, &MacListEditorModel::saveRequested, this, &MacListsController::saveEditor);
    connect(m_editor, &MacListEditorModel::cancelRequested, this, &MacListsController::closeEditor);
    emit editorChanged();
}

void MacListsController::startNewList()
{
    openEditor(MacUserList::makeNew(m_store.now()), true);
}

void MacListsController::editSelectedList()
{
    if (const MacUserList *list = selectedList())
        openEditor(*list, false);
}

void MacListsController::closeEditor()
{
    if (!m_editor)
        return;
    m_editor->deleteLater();
    m_editor = nullptr;
    emit editorChanged();
}

void MacListsController::saveEditor()
{
    if (!m_editor)
        return;
    // upsert emits listsChanged, so handleListsChange runs before the selection below is set. For
    // a new list, setSelectedListId then starts another lookup because the id changes.
    const MacUserList stored = m_store.upsert(m_editor->result(m_store.now()));
    setSelectedListId(stored.id);
    closeEditor();
}

void MacListsController::askDeleteSelectedList()
{
    if (const MacUserList *list = selectedList()) {
        // The panel works from a copy, so the name and count it shows stay fixed while it is open.
        m_deleting = *list;
        emit deletingChanged();
    }
}

void MacListsController::cancelDelete()
{
    m_deleting.reset();
    emit deletingChanged();
}

void MacListsController::confirmDelete()
{
    if (!m_deleting)
        return;
    const QUuid id = m_deleting->id;
    m_store.remove(id);
    // This is true when a hidden list with the same id took the deleted one's place, since
    // handleListsChange then kept the selection. Here the selection moves to the first list
    // instead.
    if (m_selectedListId == id)
        setSelectedListId(
            m_store.lists().isEmpty() ? std::nullopt : std::optional(m_store.lists().first().id));
    cancelDelete();
}

void MacListsController::removeFromSelected(const MacListContentRef &item)
{
    if (const MacUserList *list = selectedList())
        m_store.removeItem(item, list->id);
}

void MacListsController::removeMovie(int row)
{
    // A row outside the section is ignored; missing items can be removed too, since only the
    // stored key is used.
    if (row >= 0 && row < m_movies.count())
        removeFromSelected(MacListContentRef::movie(m_movies.key(row).toLongLong()));
}

void MacListsController::removeSeries(int row)
{
    if (row >= 0 && row < m_series.count())
        removeFromSelected(MacListContentRef::series(m_series.key(row).toLongLong()));
}

void MacListsController::removeChannel(int row)
{
    if (row >= 0 && row < m_channels.count())
        removeFromSelected(MacListContentRef::channel(m_channels.key(row)));
}

void MacListsController::openMovie(int row)
{
    // Only rows whose item was found open, and only while a navigation manager is set and still
    // alive.
    if (const Movie *movie = m_movies.movie(row); movie && m_navigation)
        m_navigation->setPresentedMovie(*movie);
}

void MacListsController::openSeries(int row)
{
    if (const Series *series = m_series.series(row); series && m_navigation)
        m_navigation->setPresentedSeries(*series);
}

void MacListsController::openChannel(int row)
{
    if (const Channel *channel = m_channels.channel(row); channel && m_navigation)
        m_navigation->openChannelInLiveTV(*channel);
}
