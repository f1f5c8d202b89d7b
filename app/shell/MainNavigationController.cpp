/*
 * Turns NavigationManager's state into what the main window loads: a full-window page, or a
 * section screen inside the shell. Each of the six page- and section-deciding signals runs
 * update(). update() picks the page by precedence through currentPage(), turns each route into a
 * URL and properties through resolve(), and tells SectionKeeper which slot shows the section.
 * Outside effects go through Hooks, so the second constructor can take other ones. The
 * parameterless constructor wires them to the application singletons and follows StorageService's
 * active playlist. A change of active playlist, or a playlist data refresh, releases hidden kept
 * sections and clears ScreenPlaces.
 */
#include "MainNavigationController.h"

#include "ScreenPlaces.h"

#include "app/playback/vlc/VLCPlaybackService.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/providers/AutoRefreshManager.h"
#include "shared/services/Analytics.h"
#include "shared/services/ScreenTrackingModifier.h"
#include "shared/services/LocalizationManager.h"

#include <QFile>

namespace {

// The lambdas bind to the Hooks fields by position (refreshOnLaunch, trackScreen, fileExists,
// preparePlayback), so reordering that struct's fields would swap them without a compile error
// while the signatures still match.
MainNavigationController::Hooks applicationHooks()
{
    return {
        [] { AutoRefreshManager::shared().refreshOnLaunchIfNeeded(); },
        [](const QString &name) { ScreenTrackingModifier::trackScreen(name, Analytics::shared()); },
        [](const QString &path) { return QFile::exists(path); },
        [] { VLCPlaybackService::prepareShared(); },
    };
}

// The Latin-1 literals become QStrings, and the unnamed third route field is left empty;
// `identity` goes into the route that update() compares against the last page's route.
MainNavigationController::Page page(const char *kind, const char *module, const char *file, LocalizedKey title,
    QVariantMap properties, const QString &identity)
{
    return { QString::fromLatin1(kind),
        ScreenRoute { QString::fromLatin1(module), QString::fromLatin1(file), QString(), title,
            std::move(properties), identity } };
}

} // namespace

// The delegating constructor has already run update() here. The field is seeded directly rather
// than through activePlaylistChanged, so start-up neither clears the live TV channel nor releases
// kept sections.
MainNavigationController::MainNavigationController(QObject *parent)
    : MainNavigationController(NotificationCenter::shared(), applicationHooks(), parent)
{
    StorageService &storage = StorageService::shared();
    // Reads the storage singleton again on each call, so the copy held by the connection always
    // sees the playlist current at signal time.
    const auto activeId = [&storage]() -> std::optional<QUuid> {
        const std::optional<Playlist> playlist = storage.currentPlaylist();
        return playlist ? std::optional<QUuid>(playlist->id) : std::nullopt;
    };
    m_activePlaylistId = activeId();
    connect(&storage, &StorageService::currentPlaylistChanged, this,
        [this, activeId] { activePlaylistChanged(activeId()); });
}

void MainNavigationController::activePlaylistChanged(const std::optional<QUuid> &playlistId)
{
    // Equal ids, including both none, change nothing, so a change signal for the same playlist
    // keeps the live TV channel and the kept screens.
    if (playlistId == m_activePlaylistId)
        return;
    m_activePlaylistId = playlistId;
    // Only a set channel is cleared, because NavigationManager announces every write, even one
    // that keeps the value.
    if (m_navigation.liveTVSelectedChannel())
        m_navigation.setLiveTVSelectedChannel(std::nullopt);
    releaseHiddenSections();
}

void MainNavigationController::releaseHiddenSections()
{
    // An empty list means no hidden screen was dropped, so ScreenPlaces and the shell are left
    // alone.
    const QStringList released = m_keeper.releaseHidden();
    if (released.isEmpty())
        return;
    // The places kept for screens built anew belonged to the data now gone.
    ScreenPlaces::shared().clear();
    emit sectionsReleased(released);
}

MainNavigationController::MainNavigationController(
    NotificationCenter &notifications, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    // The notification payload is ignored; selecting home goes through selectedItemChanged and so
    // through update().
    notifications.observe(NotificationNames::navigateToHome, this,
        [this](const QVariant &) { m_navigation.setSelectedItem(NavigationItem::home); });
    notifications.observe(
        NotificationNames::refreshPlaylistData, this, [this](const QVariant &) { releaseHiddenSections(); });
    // presentedChannel, liveTVSelectedChannel and selectedEPGCategory are not connected because
    // currentPage and the section do not read them; a new state that currentPage reads needs its
    // signal added here.
    for (auto signal : { &NavigationManager::selectedItemChanged, &NavigationManager::presentedMovieChanged,
             &NavigationManager::presentedSeriesChanged, &NavigationManager::playingMovieChanged,
             &NavigationManager::playingEpisodeChanged, &NavigationManager::presentedPersonChanged })
        connect(&m_navigation, signal, this, &MainNavigationController::update);
    // Runs once at construction so page, section and their URLs hold values before any view reads
    // them.
    update();
}

// The first set entry wins in this order: episode player, film player, person, film detail, series
// detail. A film detail left open under a playing film therefore stays hidden until the player is
// cleared.
std::optional<MainNavigationController::Page> MainNavigationController::currentPage() const
{
    if (const auto &playing = m_navigation.playingEpisode()) {
        // The episode player switches episodes of its series in place: its
        // page is the series', so a new episode does not rebuild it.
        return ::page("episodePlayer", "Episodes", "EpisodePlayerView", LocalizedKey::episodePlayerTitle,
            { { QStringLiteral("episode"), QVariant::fromValue(playing->episode) },
                { QStringLiteral("season"), QVariant::fromValue(playing->season) },
                { QStringLiteral("series"), QVariant::fromValue(playing->series) } },
            playing->series.id);
    }
    if (const auto &movie = m_navigation.playingMovie()) {
        return ::page("moviePlayer", "Player", "MoviePlayerView", LocalizedKey::moviePlayerTitle,
            { { QStringLiteral("movie"), QVariant::fromValue(*movie) } }, movie->id);
    }
    // The identity is the qint64 id as text: id 42 gives "42".
    if (const auto &person = m_navigation.presentedPerson()) {
        return ::page("person", "Home", "PersonDetailView", LocalizedKey::personTitle,
            { { QStringLiteral("personId"), person->id }, { QStringLiteral("initialName"), person->name },
                { QStringLiteral("initialProfilePath"),
                    person->profilePath ? QVariant(*person->profilePath) : QVariant() } },
            QString::number(person->id));
    }
    if (const auto &movie = m_navigation.presentedMovie()) {
        return ::page("movieDetail", "Movies", "MovieDetailView", LocalizedKey::movieDetails,
            { { QStringLiteral("movie"), QVariant::fromValue(*movie) } }, movie->id);
    }
    if (const auto &series = m_navigation.presentedSeries()) {
        return ::page("seriesDetail", "Series", "SeriesDetailView", LocalizedKey::seriesDetails,
            { { QStringLiteral("series"), QVariant::fromValue(*series) } }, series->id);
    }
    return std::nullopt;
}

void MainNavigationController::update()
{
    const auto current = currentPage();
    const QString page = current ? current->kind : QStringLiteral("shell");
    const auto route = current ? std::optional<ScreenRoute>(current->route) : std::nullopt;
    const ScreenRoute section = ScreenRoute::section(m_navigation.selectedItem());

    // On the first call everything counts as new, and no earlier page was shown.
    const bool firstTime = !m_resolved;
    m_resolved = true;
    const bool newPage = firstTime || page != m_page || route != m_pageRoute;
    const bool newSection = firstTime || !(section == m_section);
    const bool shellShown = !current;
    // m_page is not yet set on the first call, so the shell counts as not shown before.
    const bool wasShellShown = !firstTime && m_page == u"shell";

    QStringList released;
    std::optional<SectionKeeper::Step> showing;
    // SectionKeeper is asked to show when the shell is visible and either the section changed or
    // the shell is coming back from a page. Example: closing a film page with the movies section
    // unchanged gives shellShown true, newSection false and wasShellShown false, so show(movies)
    // still runs and the kept screen comes back.
    if (shellShown && (newSection || !wasShellShown)) {
        showing = m_keeper.show(section);
        released = showing->released;
        m_sectionSlot = showing->slot;
    } else if (!shellShown && wasShellShown) {
        released = m_keeper.cover();
    }
    // Released slots are announced before pageChanged and sectionChanged.
    if (!released.isEmpty())
        emit sectionsReleased(released);

    if (newPage) {
        m_page = page;
        m_pageRoute = route;
        // Cleared first because resolve only runs when there is a route; the shell leaves both
        // empty.
        m_pageUrl.clear();
        m_pageProperties.clear();
        if (route)
            resolve(*route, m_pageUrl, m_pageProperties);
        emit pageChanged();
    }

    if (newSection) {
        m_section = section;
        // The section is resolved even while a page covers the shell, so sectionUrl is ready when
        // the shell returns.
        resolve(section, m_sectionUrl, m_sectionProperties);
        emit sectionChanged();
    }
    // Emitted last, so a fresh build reads the sectionUrl and sectionProperties just set.
    if (showing)
        emit sectionToShow(showing->slot, showing->fresh, showing->newTab);
}

// With a resource file, the URL is "qrc" prefixed to resourcePath (which yields a qrc URL for a
// ":/" resource path) and the properties are the route's. Otherwise it is the placeholder with
// both language titles, closable only when the route has no screen name. Either way the view also
// gets the navigation manager.
void MainNavigationController::resolve(const ScreenRoute &route, QUrl &url, QVariantMap &properties) const
{
    // QML needs a non-const pointer, and resolve is const.
    const QVariant navigation = QVariant::fromValue(const_cast<NavigationManager *>(&m_navigation));
    // Without a fileExists hook, every route resolves to the placeholder.
    if (m_hooks.fileExists && m_hooks.fileExists(route.resourcePath())) {
        url = QUrl(QStringLiteral("qrc") + route.resourcePath());
        properties = route.properties;
    } else {
        url = ScreenRoute::placeholderUrl();
        properties = { { QStringLiteral("turkishTitle"), LocalizationManager::text(route.title, AppLanguage::turkish) },
            { QStringLiteral("englishTitle"), LocalizationManager::text(route.title, AppLanguage::english) },
            { QStringLiteral("closable"), route.screenName.isEmpty() } };
    }
    properties.insert(QStringLiteral("navigation"), navigation);
}

void MainNavigationController::appeared()
{
    // Each hook may be empty; appeared runs them again on every call.
    if (m_hooks.refreshOnLaunch)
        m_hooks.refreshOnLaunch();
    if (m_hooks.preparePlayback)
        m_hooks.preparePlayback();
}

void MainNavigationController::sectionShown()
{
    // A section without a screen name is not tracked.
    if (m_hooks.trackScreen && !m_section.screenName.isEmpty())
        m_hooks.trackScreen(m_section.screenName);
}

void MainNavigationController::closePage()
{
    // Clears only the topmost page, in the same order as currentPage, so each call goes back one
    // layer. Film and series pages close through dismiss so that a person they were opened from
    // comes back.
    if (m_navigation.playingEpisode())
        m_navigation.setPlayingEpisode(std::nullopt);
    else if (m_navigation.playingMovie())
        m_navigation.setPlayingMovie(std::nullopt);
    else if (m_navigation.presentedPerson())
        m_navigation.setPresentedPerson(std::nullopt);
    else if (m_navigation.presentedMovie())
        m_navigation.dismissMovie();
    else if (m_navigation.presentedSeries())
        m_navigation.dismissSeries();
}
