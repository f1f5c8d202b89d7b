/*
 * Keeps one kind's history list in step with the store and the search text, and opens entries once
 * their record can be found. refilter rebuilds the kind's entries and the listed rows. lookUp
 * starts a numbered index lookup through the subclass. When a click finds no record yet,
 * lookupApplied and the followed library's signals retry it through openPendingEntry. The store's
 * history and playlist signals both lead to reload, so each change refilters and looks up again.
 */
#include "KindHistoryController.h"

#include "shared/persistence/StorageService.h"

KindHistoryController::KindHistoryController(
    WatchHistoryItem::ItemType kind, Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_deps(std::move(dependencies))
{
    connect(&storage(), &StorageService::historyVersionChanged, this, &KindHistoryController::reload);
    connect(&storage(), &StorageService::currentPlaylistChanged, this, &KindHistoryController::reload);
    // Only refilters here: while this base is being built, a call to startLookup cannot reach the
    // subclass. The first lookup starts with appear.
    refilter();
}

KindHistoryController::~KindHistoryController() = default;

void KindHistoryController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

void KindHistoryController::setTurkish(bool turkish)
{
    if (turkish == m_turkish)
        return;
    m_turkish = turkish;
    emit turkishChanged();
    refilter();
}

void KindHistoryController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    refilter();
    // The listed entries changed, so the running lookup's ids may no longer match; a new
    // generation replaces it.
    lookUp();
}

void KindHistoryController::appear()
{
    loadLibrary();
    lookUp();
}

void KindHistoryController::reload()
{
    refilter();
    lookUp();
}

void KindHistoryController::refilter()
{
    m_kindItems.clear();
    // Read in memory, or not at all (see WatchHistoryController).
    m_loading = !storage().isPersonalDataLoaded();
    if (m_loading)
        storage().loadPersonalDataInBackground();
    const QList<WatchHistoryItem> history
        = m_loading ? QList<WatchHistoryItem>() : storage().getWatchHistory();
    for (WatchHistoryItem item : history) {
        if (item.itemType == m_kind)
            m_kindItems.append(std::move(item));
    }
    QList<WatchHistoryItem> listed;
    if (m_searchText.isEmpty()) {
        listed = m_kindItems;
    } else {
        for (const WatchHistoryItem &item : std::as_const(m_kindItems)) {
            // A case-insensitive substring match on the title only, so a search of "war" lists
            // "Star Wars".
            if (item.title.contains(m_searchText, Qt::CaseInsensitive))
                listed.append(item);
        }
    }
    // The age reference is taken once per refilter, so the shown ages are those of the last
    // refilter, not live ones.
    m_rows.reset(std::move(listed), m_turkish, m_deps.now ? m_deps.now() : QDateTime::currentDateTimeUtc());
    emit contentChanged();
}

void KindHistoryController::lookUp()
{
    // The generation is raised before the call, so any earlier lookup still running fails
    // isCurrentLookup and is not applied.
    m_lookupRunning = startLookup(++m_lookupGeneration);
    // No lookup started, so no lookupApplied will follow; a pending click is settled now, with
    // only the library left to bring its record.
    if (!m_lookupRunning)
        openPendingEntry();
}

void KindHistoryController::lookupApplied()
{
    m_lookupRunning = false;
    openPendingEntry();
}

void KindHistoryController::followLibrary(LibraryViewModelBase *library)
{
    m_library = library;
    connect(library, &LibraryViewModelBase::isLoadingChanged, this, &KindHistoryController::openPendingEntry);
    connect(library, &LibraryViewModelBase::catalogueChanged, this, &KindHistoryController::openPendingEntry);
    connect(library, &LibraryViewModelBase::totalCountChanged, this, &KindHistoryController::openPendingEntry);
}

bool KindHistoryController::isReadingRecords() const
{
    return m_lookupRunning || (m_library && m_library->isLoading());
}

void KindHistoryController::openPendingEntry()
{
    if (!m_pendingOpen)
        return;
    // A pending click is kept only while a lookup or library load may still bring its record. Once
    // both are done it is dropped, so it never waits forever.
    if (m_navigation && openEntry(*m_pendingOpen, *m_navigation)) {
        m_pendingOpen.reset();
        return;
    }
    if (!isReadingRecords())
        m_pendingOpen.reset();
}

QString KindHistoryController::eyebrowText() const
{
    return QString::number(kindCount()) + texts().eyebrow;
}

QString KindHistoryController::countText() const
{
    return QStringLiteral("· ") + QString::number(listedCount());
}

QString KindHistoryController::emptyTitle() const
{
    return m_searchText.isEmpty() ? texts().noHistoryTitle : texts().noMatchTitle;
}

QString KindHistoryController::emptyMessage() const
{
    return m_searchText.isEmpty() ? texts().noHistoryMessage : texts().noMatchMessage;
}

qreal KindHistoryController::sidePadding(qreal screenWidth)
{
    return screenWidth < 680 ? 18 : 30;
}

void KindHistoryController::open(int row)
{
    if (!m_navigation || row < 0 || row >= listedCount())
        return;
    // Any earlier pending click is dropped first, so only the newest click waits.
    m_pendingOpen.reset();
    const WatchHistoryItem entry = listed().at(row);
    if (!openEntry(entry, *m_navigation) && isReadingRecords())
        m_pendingOpen = entry;
}

void KindHistoryController::remove(int row)
{
    if (row < 0 || row >= listedCount())
        return;
    const WatchHistoryItem entry = listed().at(row);
    // The row is not taken out here; the listed rows only change when refilter runs.
    storage().removeFromWatchHistory(entry);
}

void KindHistoryController::goToLibrary()
{
    if (m_navigation)
        m_navigation->setSelectedItem(libraryItem());
}
