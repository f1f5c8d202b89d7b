/*
 * Reads the active playlist's history from the store and splits it into channel, film and series
 * row models. The hub's counts, filter rows, captions and visibility flags all come from those
 * three models and the selected filter. reload is the only writer of the rows. It runs on
 * construction, on the store's history and playlist signals and on a language change. Clearing
 * passes through setClearPending, so the store is only cleared after requestClear was followed by
 * confirmClear.
 */
#include "WatchHistoryController.h"

#include "shared/persistence/StorageService.h"
#include "shared/services/CaptionCase.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <algorithm>

WatchHistoryController::WatchHistoryController(QObject *parent)
    : WatchHistoryController(
        Dependencies { &StorageService::shared(), [] { return QDateTime::currentDateTimeUtc(); } }, parent)
{ }

WatchHistoryController::WatchHistoryController(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    // Either change can alter the three lists, so both reload.
    connect(m_deps.storage, &StorageService::historyVersionChanged, this, &WatchHistoryController::reload);
    connect(m_deps.storage, &StorageService::currentPlaylistChanged, this, &WatchHistoryController::reload);
    // The notice is only forwarded, because its state lives in the store and showsOverLimitNotice
    // reads it from there each time.
    connect(m_deps.storage, &StorageService::overLimitNoticeChanged, this,
        &WatchHistoryController::overLimitNoticeChanged);
    reload();
}

void WatchHistoryController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

void WatchHistoryController::setTurkish(bool turkish)
{
    if (turkish == m_turkish)
        return;
    m_turkish = turkish;
    emit turkishChanged();
    // The rows' age texts are written in the interface language, so the rows are built again.
    reload();
}

void WatchHistoryController::selectFilter(const QString &raw)
{
    const std::optional<HistoryFilter> filter = HistoryFilters::fromRawValue(raw);
    // An unknown raw value, or the filter already selected, changes nothing and emits nothing.
    if (!filter || *filter == m_filter)
        return;
    m_filter = *filter;
    emit selectedFilterChanged();
    // Also emitted because showsNoMatch, noMatchText and the section flags depend on the filter.
    emit contentChanged();
}

void WatchHistoryController::reload()
{
    QList<WatchHistoryItem> channels;
    QList<WatchHistoryItem> movies;
    QList<WatchHistoryItem> series;
    // Read in memory, or not at all: a long stored history is decoded on
    // the thread pool and the store's change signal brings it here.
    m_loading = !m_deps.storage->isPersonalDataLoaded();
    if (m_loading)
        m_deps.storage->loadPersonalDataInBackground();
    const QList<WatchHistoryItem> history
        = m_loading ? QList<WatchHistoryItem>() : m_deps.storage->getWatchHistory();
    // Items are taken by value so each can be moved into its kind's list. No default case is
    // needed, since every kind has its case.
    for (WatchHistoryItem item : history) {
        switch (item.itemType) {
        case WatchHistoryItem::ItemType::channel:
            channels.append(std::move(item));
            break;
        case WatchHistoryItem::ItemType::movie:
            movies.append(std::move(item));
            break;
        case WatchHistoryItem::ItemType::series:
            series.append(std::move(item));
            break;
        }
    }
    // One moment for all three lists, so their ages agree.
    const QDateTime now = m_deps.now ? m_deps.now() : QDateTime::currentDateTimeUtc();
    m_channelRows.reset(std::move(channels), m_turkish, now);
    m_movieRows.reset(std::move(movies), m_turkish, now);
    m_seriesRows.reset(std::move(series), m_turkish, now);
    // A pending confirmation is dropped once nothing is left to clear, for example when the last
    // entry was removed.
    if (totalCount() == 0)
        setClearPending(false);
    emit contentChanged();
}

bool WatchHistoryController::showsOverLimitNotice() const
{
    return m_deps.storage->hasOverLimitNotice(StorageService::OverLimit::history);
}

void WatchHistoryController::dismissOverLimitNotice()
{
    m_deps.storage->acknowledgeOverLimitNotice(StorageService::OverLimit::history);
}

QString WatchHistoryController::badgeText() const
{
    return CountText::plainCounted(totalCount(), LocalizedKey::recordsCaption, language());
}

bool WatchHistoryController::showsNoMatch() const
{
    // With the films filter, 5 channel entries and no films, the hub is not empty, the filter is
    // not all and its count is 0, so the no-match panel shows.
    return !showsEmptyState() && m_filter != HistoryFilter::all && countFor(selectedFilter()) == 0;
}

QString WatchHistoryController::noMatchText() const
{
    switch (m_filter) {
    case HistoryFilter::channels:
        return LocalizationManager::text(LocalizedKey::noLiveTVHistoryMatch, language());
    case HistoryFilter::movies:
        return LocalizationManager::text(LocalizedKey::noMoviesHistoryMatch, language());
    case HistoryFilter::series:
        return LocalizationManager::text(LocalizedKey::noSeriesHistoryMatch, language());
    case HistoryFilter::all:
        break;
    }
    return {};
}

bool WatchHistoryController::showsKind(HistoryFilter kind) const
{
    // Under all, a section shows only when it has entries; under a kind filter, only that kind's
    // section can show.
    return (m_filter == HistoryFilter::all || m_filter == kind)
        && countFor(HistoryFilters::rawValue(kind)) > 0;
}

QVariantMap WatchHistoryController::statCaptions() const
{
    QVariantMap captions;
    for (const QString &kind :
        { QStringLiteral("movies"), QStringLiteral("series"), QStringLiteral("channels") })
        captions.insert(kind, statCaption(kind));
    return captions;
}

QVariantList WatchHistoryController::filterRows() const
{
    QVariantList rows;
    for (const QString &raw : filters()) {
        // Each row's count comes from countFor, so the all row carries the total.
        rows.append(QVariantMap { { QStringLiteral("raw"), raw },
            { QStringLiteral("caption"), filterCaption(raw) },
            { QStringLiteral("symbol"), filterSymbol(raw) }, { QStringLiteral("count"), countFor(raw) } });
    }
    return rows;
}

QStringList WatchHistoryController::filters() const
{
    QStringList raws;
    for (HistoryFilter filter : HistoryFilters::allCases())
        raws.append(HistoryFilters::rawValue(filter));
    return raws;
}

QString WatchHistoryController::filterTitle(const QString &raw) const
{
    // An unknown raw value falls back to the all filter's title. filterSymbol, statCaption,
    // countFor and rowsOf map unknown values to all the same way.
    return HistoryFilters::title(HistoryFilters::fromRawValue(raw).value_or(HistoryFilter::all), m_turkish);
}

QString WatchHistoryController::filterCaption(const QString &raw) const
{
    return CaptionCase::upper(filterTitle(raw));
}

QString WatchHistoryController::statCaption(const QString &kind) const
{
    QString caption;
    // all, or any unknown kind, leaves the caption empty.
    switch (HistoryFilters::fromRawValue(kind).value_or(HistoryFilter::all)) {
    case HistoryFilter::channels:
        caption = LocalizationManager::text(LocalizedKey::liveTV, language());
        break;
    case HistoryFilter::movies:
        caption = LocalizationManager::text(LocalizedKey::moviesStat, language());
        break;
    case HistoryFilter::series:
        caption = LocalizationManager::text(LocalizedKey::seriesStat, language());
        break;
    case HistoryFilter::all:
        break;
    }
    return CaptionCase::upper(caption);
}

QString WatchHistoryController::filterSymbol(const QString &raw) const
{
    return HistoryFilters::symbol(HistoryFilters::fromRawValue(raw).value_or(HistoryFilter::all));
}

int WatchHistoryController::countFor(const QString &raw) const
{
    switch (HistoryFilters::fromRawValue(raw).value_or(HistoryFilter::all)) {
    case HistoryFilter::all:
        return totalCount();
    case HistoryFilter::channels:
        return channelCount();
    case HistoryFilter::movies:
        return movieCount();
    case HistoryFilter::series:
        return seriesCount();
    }
    // Only reached for a value outside the enumeration's cases.
    return 0;
}

qreal WatchHistoryController::sidebarWidth(qreal screenWidth)
{
    // A width of 1000 gives 240, which is raised to 250; a width of 1500 gives 360, which is cut
    // to 300.
    return std::clamp<qreal>(screenWidth * 0.24, 250, 300);
}

qreal WatchHistoryController::contentWidth(qreal screenWidth)
{
    // The 1 is the divider. A width of 1000 gives 1000 - 250 - 1 = 749; a width under 251 gives 0.
    return std::max<qreal>(0, screenWidth - sidebarWidth(screenWidth) - 1);
}

qreal WatchHistoryController::contentPadding(qreal contentWidth)
{
    // A content width of 749 is at least 680, so the padding is 30.
    return contentWidth < 680 ? 18 : 30;
}

const HistoryRowsModel *WatchHistoryController::rowsOf(const QString &section) const
{
    // all and unknown sections have no rows, so open and remove do nothing for them.
    switch (HistoryFilters::fromRawValue(section).value_or(HistoryFilter::all)) {
    case HistoryFilter::channels:
        return &m_channelRows;
    case HistoryFilter::movies:
        return &m_movieRows;
    case HistoryFilter::series:
        return &m_seriesRows;
    case HistoryFilter::all:
        break;
    }
    return nullptr;
}

void WatchHistoryController::open(const QString &section, int row)
{
    const HistoryRowsModel *rows = rowsOf(section);
    if (!m_navigation || !rows || row < 0 || row >= rows->count())
        return;
    // The tile does not open its record here. It switches to its kind's own history screen, which
    // looks the records up.
    switch (rows->items().at(row).itemType) {
    case WatchHistoryItem::ItemType::channel:
        m_navigation->setSelectedItem(NavigationItem::historyChannels);
        break;
    case WatchHistoryItem::ItemType::movie:
        m_navigation->setSelectedItem(NavigationItem::historyMovies);
        break;
    case WatchHistoryItem::ItemType::series:
        m_navigation->setSelectedItem(NavigationItem::historySeries);
        break;
    }
}

void WatchHistoryController::remove(const QString &section, int row)
{
    const HistoryRowsModel *rows = rowsOf(section);
    if (!rows || row < 0 || row >= rows->count())
        return;
    // The row is not taken out here; the lists only change when reload runs.
    const WatchHistoryItem item = rows->items().at(row);
    m_deps.storage->removeFromWatchHistory(item);
}

void WatchHistoryController::requestClear()
{
    // With no history no confirmation is asked for, so a later confirmClear does nothing.
    if (totalCount() > 0)
        setClearPending(true);
}

void WatchHistoryController::confirmClear()
{
    // Ignores a confirmation that came without requestClear or after cancelClear.
    if (!m_clearPending)
        return;
    setClearPending(false);
    m_deps.storage->clearWatchHistory();
}

void WatchHistoryController::cancelClear()
{
    setClearPending(false);
}

QString WatchHistoryController::clearQuestionTitle() const
{
    return LocalizationManager::text(LocalizedKey::clearWatchHistoryQuestion, language());
}

QString WatchHistoryController::clearQuestionMessage() const
{
    return LocalizationManager::text(LocalizedKey::clearWatchHistoryMessage, language());
}

QString WatchHistoryController::clearConfirmTitle() const
{
    return LocalizationManager::text(LocalizedKey::clearAction, language());
}

QString WatchHistoryController::clearCancelTitle() const
{
    return LocalizationManager::text(LocalizedKey::dismiss, language());
}

void WatchHistoryController::setClearPending(bool pending)
{
    // Emits only on a real change, so reload calling it with false on every reload of an empty
    // history emits nothing.
    if (pending == m_clearPending)
        return;
    m_clearPending = pending;
    emit clearPendingChanged();
}
