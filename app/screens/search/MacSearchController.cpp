/*
 * Runs the search screen. The setters and appear feed scheduleSearch, which copies the text, scope
 * and index paths, then runs the search at once or after the single-shot pause timer. runSearch
 * posts the query to the background runner and queues the result back to the main thread. There,
 * the generation counter and the shared alive flag decide whether applySearchResult may touch this
 * object. An applied result fills the three list models and drives the visibility and count
 * properties, all announced again through contentChanged. keepPlace and appear carry the text and
 * scope across a film or series page through ScreenPlaces.
 */
#include "MacSearchController.h"

#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/Analytics.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Read on each scheduling, so a playlist switched while the screen is open is searched with its
// own indexes.
MacSearchQuery::IndexPaths activePlaylistIndexes()
{
    StorageService &storage = StorageService::shared();
    return { storage.movieIndexURL(), storage.seriesIndexURL(), storage.channelIndexURL() };
}

} // namespace

MacSearchController::MacSearchController(QObject *parent)
    : MacSearchController(
        Dependencies { activePlaylistIndexes, BackgroundRunner(), &Analytics::shared(), 260, &ScreenPlaces::shared() },
        parent)
{ }

MacSearchController::MacSearchController(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_movies(this)
    , m_series(this)
    , m_channels(this)
{
    // Single-shot and restarted by each keystroke, so only the last text of a burst of typing is
    // searched.
    m_pause.setSingleShot(true);
    m_pause.setInterval(m_deps.pauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        // m_pending is emptied before it runs, so one timeout never runs the same search twice.
        if (auto run = std::exchange(m_pending, {}))
            run();
    });
}

// Results still queued for the main thread hold the alive flag and see it false, so they never
// call into the destroyed controller.
MacSearchController::~MacSearchController()
{
    *m_alive = false;
}

void MacSearchController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

void MacSearchController::setTurkish(bool turkish)
{
    if (turkish == m_turkish)
        return;
    m_turkish = turkish;
    emit turkishChanged();
    // The count text and scope titles depend on the language, hence contentChanged as well.
    emit contentChanged();
}

QStringList MacSearchController::suggestions() const
{
    if (m_turkish) {
        return { QStringLiteral("Spor"), QStringLiteral("Haber"), QStringLiteral("Belgesel"),
            QStringLiteral("Aksiyon"), QStringLiteral("Drama"), QStringLiteral("TRT"), QStringLiteral("2024"),
            QStringLiteral("UHD") };
    }
    return { QStringLiteral("Sports"), QStringLiteral("News"), QStringLiteral("Documentary"),
        QStringLiteral("Action"), QStringLiteral("Drama"), QStringLiteral("TRT"), QStringLiteral("2024"),
        QStringLiteral("UHD") };
}

void MacSearchController::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    emit contentChanged();
    // Typing waits for the pause, but the spinner turns on at once.
    scheduleSearch(false);
}

void MacSearchController::selectScope(const QString &raw)
{
    const std::optional<MacSearchScope> scope = MacSearchScopes::fromRawValue(raw);
    // Unknown raw names and the current scope are ignored, so no search runs.
    if (!scope || *scope == m_scope)
        return;
    m_scope = *scope;
    emit selectedScopeChanged();
    emit contentChanged();
    scheduleSearch(true);
}

void MacSearchController::clearQuery()
{
    setQuery(QString());
    // If the scope was something other than "all", its immediate search replaces the delayed one
    // from emptying the text. Otherwise the empty text is searched after the pause.
    selectScope(MacSearchScopes::rawValue(MacSearchScope::all));
}

void MacSearchController::chooseSuggestion(const QString &term)
{
    setQuery(term);
}

void MacSearchController::appear()
{
    // Back from a film or series page: the screen is new, the search is not.
    if (m_deps.places) {
        // take removes the kept place, so a later appearance starts from whatever the screen
        // already holds.
        if (const std::optional<ScreenPlace> place = m_deps.places->take(QString::fromLatin1(placeKey))) {
            // An unknown kept mode falls back to "all".
            const MacSearchScope scope = MacSearchScopes::fromRawValue(place->mode).value_or(MacSearchScope::all);
            if (scope != m_scope) {
                m_scope = scope;
                emit selectedScopeChanged();
            }
            if (place->searchText != m_query) {
                m_query = place->searchText;
                emit queryChanged();
                emit contentChanged();
            }
        }
    }
    // Every appearance searches at once, even with nothing kept, with the index paths read now.
    scheduleSearch(true);
}

void MacSearchController::keepPlace()
{
    if (m_deps.places) {
        // Only the text and scope are kept; the other ScreenPlace fields are left empty or zero.
        m_deps.places->keep(QString::fromLatin1(placeKey),
            ScreenPlace { std::nullopt, m_query, 0, MacSearchScopes::rawValue(m_scope), 0 });
    }
}

void MacSearchController::disappear()
{
    // The search under way is dropped; the spinner stays until the next
    // appearance's search is applied.
    ++m_generation;
    // Raising the generation makes both a waiting search and a finished one fail their checks, so
    // neither is applied.
    m_pause.stop();
    m_pending = {};
}

void MacSearchController::scheduleSearch(bool immediate)
{
    // Each scheduling gets a new generation, so every earlier search, waiting or running, is
    // superseded from here on.
    const quint64 generation = ++m_generation;
    setSearching(true);
    // Text, scope and index paths are copied now, so later edits reach only a later search.
    const QString text = MacSearchQuery::trimmed(m_query);
    const MacSearchScope scope = m_scope;
    const MacSearchQuery::IndexPaths paths
        = m_deps.indexPaths ? m_deps.indexPaths() : MacSearchQuery::IndexPaths {};
    m_pending = [this, generation, text, scope, paths] { runSearch(generation, text, scope, paths); };
    if (immediate) {
        m_pause.stop();
        // Runs without waiting: m_pending is emptied and its search called in the same step.
        std::exchange(m_pending, {})();
    } else {
        m_pause.start();
    }
}

void MacSearchController::runSearch(
    quint64 generation, QString text, MacSearchScope scope, MacSearchQuery::IndexPaths paths)
{
    // A delayed search overtaken while it waited is never posted.
    if (generation != m_generation)
        return;
    // This copy of the flag outlives the controller. The flag is tested first, so m_generation is
    // read only while the controller exists.
    std::shared_ptr<bool> alive = m_alive;
    m_deps.runner.post(
        [this, alive, generation, text, scope, paths] {
            // Runs on the runner's thread and uses only the copied values.
            MacSearchResult result = MacSearchQuery::performSearch(text, scope, paths);
            // Queued to the application object, so the result is applied on the main thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, alive, generation, text, result = std::move(result)]() mutable {
                    if (!*alive || generation != m_generation)
                        return; // superseded by a newer search, or the screen went
                    applySearchResult(text, std::move(result));
                },
                Qt::QueuedConnection);
        },
        BackgroundRunner::Priority::userInitiated);
}

void MacSearchController::applySearchResult(const QString &trimmedText, MacSearchResult result)
{
    m_result = std::move(result);
    // The three models are reset with the new result's lists.
    m_movies.reset(m_result.movies);
    m_series.reset(m_result.series);
    m_channels.reset(m_result.channels);
    // isSearching turns off only when a current result is applied.
    setSearching(false);
    emit resultChanged();
    emit contentChanged();
    // The empty discovery search is never reported; the event carries the result's total count.
    if (!trimmedText.isEmpty() && m_deps.analytics)
        m_deps.analytics->track(AnalyticsEvent::searchUsed(m_result.total()));
}

void MacSearchController::setSearching(bool searching)
{
    if (searching == m_isSearching)
        return;
    m_isSearching = searching;
    emit isSearchingChanged();
    emit contentChanged();
}

QString MacSearchController::countText() const
{
    return CountText::plainCounted(
        total(), LocalizedKey::resultCountSuffix, m_turkish ? AppLanguage::turkish : AppLanguage::english);
}

bool MacSearchController::showsNoResults() const
{
    // Neither discovery nor a search under way shows the no-results message, so an empty result
    // shows it only once it is applied.
    return !discovery() && total() == 0 && !m_isSearching;
}

bool MacSearchController::showsMovies() const
{
    // Discovery shows films and series whatever the scope.
    const bool inScope = discovery() || m_scope == MacSearchScope::all || m_scope == MacSearchScope::movies;
    return inScope && !m_result.movies.isEmpty() && !showsNoResults();
}

bool MacSearchController::showsSeries() const
{
    const bool inScope = discovery() || m_scope == MacSearchScope::all || m_scope == MacSearchScope::series;
    return inScope && !m_result.series.isEmpty() && !showsNoResults();
}

bool MacSearchController::showsChannels() const
{
    const bool inScope = m_scope == MacSearchScope::all || m_scope == MacSearchScope::channels;
    // Channels are never shown in discovery.
    return !discovery() && inScope && !m_result.channels.isEmpty() && !showsNoResults();
}

qint64 MacSearchController::countFor(const QString &raw) const
{
    // An unknown scope name counts as "all".
    switch (MacSearchScopes::fromRawValue(raw).value_or(MacSearchScope::all)) {
    case MacSearchScope::all:
        return total();
    case MacSearchScope::movies:
        return movieCount();
    case MacSearchScope::series:
        return seriesCount();
    case MacSearchScope::channels:
        return channelCount();
    }
    return 0;
}

QString MacSearchController::scopeTitle(const QString &raw) const
{
    return MacSearchScopes::title(
        MacSearchScopes::fromRawValue(raw).value_or(MacSearchScope::all), m_turkish);
}

QStringList MacSearchController::scopes() const
{
    QStringList raws;
    for (MacSearchScope scope : MacSearchScopes::allCases())
        raws.append(MacSearchScopes::rawValue(scope));
    return raws;
}

QVariant MacSearchController::movieAt(int row) const
{
    const QList<Movie> &items = m_movies.items();
    // A row out of range gives an invalid QVariant.
    return row >= 0 && row < items.size() ? QVariant::fromValue(items.at(row)) : QVariant();
}

QVariant MacSearchController::seriesAt(int row) const
{
    const QList<Series> &items = m_series.items();
    return row >= 0 && row < items.size() ? QVariant::fromValue(items.at(row)) : QVariant();
}

QVariant MacSearchController::channelAt(int row) const
{
    const QList<Channel> &items = m_channels.items();
    return row >= 0 && row < items.size() ? QVariant::fromValue(items.at(row)) : QVariant();
}

void MacSearchController::openMovie(int row)
{
    const QList<Movie> &items = m_movies.items();
    if (!m_navigation || row < 0 || row >= items.size())
        return;
    // The text and scope are kept before the page covers the screen, so appear can restore them on
    // return.
    keepPlace();
    m_navigation->setPresentedMovie(items.at(row));
}

void MacSearchController::openSeries(int row)
{
    const QList<Series> &items = m_series.items();
    if (!m_navigation || row < 0 || row >= items.size())
        return;
    keepPlace();
    m_navigation->setPresentedSeries(items.at(row));
}

void MacSearchController::openChannel(int row)
{
    const QList<Channel> &items = m_channels.items();
    // Opening a channel moves to live TV without keeping the search place.
    if (m_navigation && row >= 0 && row < items.size())
        m_navigation->openChannelInLiveTV(items.at(row));
}

qreal MacSearchController::columnWidth(qreal offeredWidth)
{
    // For example, 700 offered gives 664, 1200 gives 1040 after the cap, and 20 gives 0 after the
    // floor.
    return std::max<qreal>(0, std::min<qreal>(offeredWidth - (offeredWidth < 760 ? 36 : 60), 1040));
}

qreal MacSearchController::sidePadding(qreal offeredWidth)
{
    // Switches at the same 760 threshold as columnWidth.
    return offeredWidth < 760 ? 18 : 30;
}
