/*
 * Checks MainNavigationController, which turns NavigationManager state into the page and section
 * the shell shows. The highest-ranked presented record picks the page, and the selected item picks
 * the section screen. A screen whose resource is not built falls back to a placeholder. For
 * sections, the controller tells the shell through sectionToShow and sectionsReleased whether to
 * build a screen, show a kept one or drop hidden ones. Callbacks passed at construction let the
 * fixture count refreshes and engine preparations, record tracked screen names and decide which
 * screen files exist.
 */
#include "app/shell/MainNavigationController.h"
#include "app/shell/ScreenPlaces.h"
#include "ShellTestSupport.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"

#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// The controller is declared after the counters and set its callbacks capture. n comes after the
// controller because it dereferences the controller's navigation manager.
struct ControllerFixture : ::testing::Test
{
    NotificationCenter notifications;
    int refreshes = 0;
    int playbackPreparations = 0;
    QStringList tracked;
    // Paths are looked up as ":/..." resource paths, while the URLs the controller hands out carry
    // "qrc:/".
    QSet<QString> builtScreens; // resource paths of screens that exist
    // In order, the callbacks are: launch refresh, screen-name tracking, the screen-file existence
    // check, and playback engine preparation.
    MainNavigationController controller { notifications,
        { [this] { ++refreshes; }, [this](const QString &name) { tracked << name; },
            [this](const QString &path) { return builtScreens.contains(path); },
            [this] { ++playbackPreparations; } } };
    NavigationManager &n = *controller.navigation();

    QString sectionFile() const { return controller.sectionUrl().toString(); }
};

} // namespace

TEST_F(ControllerFixture, EachPageOfThePrecedenceLoadsItsScreenWithItsRecord)
{
    builtScreens = { ":/qt/qml/ZumliTV/Episodes/EpisodePlayerView.qml",
        ":/qt/qml/ZumliTV/Player/MoviePlayerView.qml", ":/qt/qml/ZumliTV/Home/PersonDetailView.qml",
        ":/qt/qml/ZumliTV/Movies/MovieDetailView.qml", ":/qt/qml/ZumliTV/Series/SeriesDetailView.qml" };
    // With nothing presented, the page is "shell" with no URL, leaving the section visible.
    EXPECT_EQ(controller.page(), "shell");
    EXPECT_TRUE(controller.pageUrl().isEmpty());

    // Each write adds a higher-ranked record, so the page climbs from series detail to movie
    // detail, person, movie player and finally episode player.
    n.setPresentedSeries(series("3"));
    EXPECT_EQ(controller.page(), "seriesDetail");
    EXPECT_EQ(controller.pageUrl().toString(), "qrc:/qt/qml/ZumliTV/Series/SeriesDetailView.qml");
    EXPECT_EQ(controller.pageProperties().value("series").value<Series>().id, "3");
    n.setPresentedMovie(movie("2"));
    EXPECT_EQ(controller.page(), "movieDetail");
    EXPECT_EQ(controller.pageProperties().value("movie").value<Movie>().id, "2");
    n.setPresentedPerson(NavigationManager::PresentedPerson { 9, "Ada", QStringLiteral("/p.jpg") });
    EXPECT_EQ(controller.page(), "person");
    EXPECT_EQ(controller.pageUrl().toString(), "qrc:/qt/qml/ZumliTV/Home/PersonDetailView.qml");
    EXPECT_EQ(controller.pageProperties().value("personId").toLongLong(), 9);
    EXPECT_EQ(controller.pageProperties().value("initialName").toString(), "Ada");
    EXPECT_EQ(controller.pageProperties().value("initialProfilePath").toString(), "/p.jpg");
    n.setPlayingMovie(movie("2"));
    EXPECT_EQ(controller.page(), "moviePlayer");
    n.setPlayingEpisode(episode("e4"));
    EXPECT_EQ(controller.page(), "episodePlayer");
    EXPECT_EQ(controller.pageProperties().value("episode").value<Episode>().id, "e4");
    // The episode page also receives the series record carried with the episode and the navigation
    // manager itself.
    EXPECT_EQ(controller.pageProperties().value("series").value<Series>().id, "900");
    EXPECT_EQ(controller.pageProperties().value("navigation").value<NavigationManager *>(), &n);

    // The close action of each page, from the top down.
    const char *after[] = { "moviePlayer", "person", "movieDetail", "seriesDetail", "shell" };
    // Each closePage removes only the top record, uncovering the next one down until the shell is
    // left.
    for (const char *page : after) {
        controller.closePage();
        EXPECT_EQ(controller.page(), page);
    }
}

TEST_F(ControllerFixture, AWriteThatKeepsThePageDoesNotRebuildIt)
{
    n.setPresentedMovie(movie("2"));
    // The spy starts after the first film page, so it counts only later changes. Writing beneath
    // the page, writing the same film again, or presenting a series that the film outranks leaves
    // the page unchanged.
    QSignalSpy pages(&controller, &MainNavigationController::pageChanged);
    n.setSelectedItem(NavigationItem::series); // beneath the page
    n.setPresentedMovie(movie("2"));
    n.setPresentedSeries(series("5")); // outranked by the film page
    EXPECT_EQ(pages.count(), 0);
    n.setPresentedMovie(movie("7")); // another film: a new page
    EXPECT_EQ(pages.count(), 1);

    // The episode player switches episodes of its series in place.
    n.setPlayingEpisode(episode("e1"));
    EXPECT_EQ(pages.count(), 2);
    // Another episode of the same series keeps the player page. Only an episode from another
    // series (901) makes a new page.
    n.setPlayingEpisode(episode("e2"));
    EXPECT_EQ(pages.count(), 2);
    auto otherSeries = episode("e2");
    otherSeries.series = series(QStringLiteral("901"));
    n.setPlayingEpisode(otherSeries);
    EXPECT_EQ(pages.count(), 3);
}

TEST_F(ControllerFixture, SectionsWithoutTheirScreenShowATitledPlaceholder)
{
    // Only the movie library exists, so movies loads it without placeholder titles. The guide and
    // the film detail page fall back to the placeholder, which gets an English title and a
    // closable flag: false for a section, true for a page.
    builtScreens = { ":/qt/qml/ZumliTV/Movies/MovieLibraryView.qml" };
    n.setSelectedItem(NavigationItem::movies);
    EXPECT_EQ(sectionFile(), "qrc:/qt/qml/ZumliTV/Movies/MovieLibraryView.qml");
    EXPECT_FALSE(controller.sectionProperties().contains("turkishTitle"));

    n.setSelectedItem(NavigationItem::epg);
    EXPECT_EQ(sectionFile(), "qrc:/qt/qml/ZumliTV/Shell/PlaceholderPage.qml");
    EXPECT_EQ(controller.sectionProperties().value("englishTitle").toString(), "TV Guide");
    EXPECT_FALSE(controller.sectionProperties().value("closable").toBool());
    EXPECT_EQ(controller.sectionProperties().value("navigation").value<NavigationManager *>(), &n);

    n.setPresentedMovie(movie("1")); // pages placeholders carry a Back button
    EXPECT_TRUE(controller.pageProperties().value("closable").toBool());
    EXPECT_EQ(controller.pageProperties().value("englishTitle").toString(), "Movie Details");
}

TEST_F(ControllerFixture, ScreenNamesAndFavouriteTabsFollowTheSelectedItem)
{
    struct Case
    {
        NavigationItem item;
        const char *file;
        const char *screenName;
        const char *tab;
    };
    const Case cases[] = {
        { NavigationItem::home, "Home/HomeView", "Home", nullptr },
        { NavigationItem::liveTV, "LiveTV/ChannelListView", "LiveTV", nullptr },
        { NavigationItem::movies, "Movies/MovieLibraryView", "Movies", nullptr },
        { NavigationItem::series, "Series/SeriesLibraryView", "Series", nullptr },
        { NavigationItem::lists, "Lists/MacListsView", "Lists", nullptr },
        { NavigationItem::search, "Search/MacSearchView", "Search", nullptr },
        { NavigationItem::favorites, "Favorites/FavoritesMainView", "Favorites", "all" },
        { NavigationItem::favoriteChannels, "Favorites/FavoritesMainView", "Favorites", "channels" },
        { NavigationItem::favoriteMovies, "Favorites/FavoritesMainView", "Favorites", "movies" },
        { NavigationItem::favoriteSeries, "Favorites/FavoritesMainView", "Favorites", "series" },
        { NavigationItem::history, "History/WatchHistoryView", "History", nullptr },
        { NavigationItem::historyChannels, "History/ChannelHistoryView", "History", nullptr },
        { NavigationItem::historyMovies, "History/MovieHistoryView", "History", nullptr },
        { NavigationItem::historySeries, "History/SeriesHistoryView", "History", nullptr },
        { NavigationItem::epg, "Guide/EPGView", "EPG", nullptr },
        { NavigationItem::settings, "Settings/SettingsView", "Settings", nullptr },
    };
    static_assert(std::size(cases) == allNavigationItems.size());
    for (const Case &c : cases)
        builtScreens.insert(QStringLiteral(":/qt/qml/ZumliTV/%1.qml").arg(QString::fromLatin1(c.file)));
    // Home was resolved at construction, before any screen existed. Moving away first makes the
    // home case resolve again against the built screens.
    n.setSelectedItem(NavigationItem::settings); // leave home, resolved before the screens existed
    QSignalSpy sections(&controller, &MainNavigationController::sectionChanged);
    // Consecutive cases always differ, so all 16 writes change the section. sectionShown then
    // reports each screen name once: 16 names, four each for the history and favourites items,
    // with "EPG" at index 14.
    for (const Case &c : cases) {
        n.setSelectedItem(c.item);
        SCOPED_TRACE(toRaw(c.item).toStdString());
        EXPECT_EQ(
            sectionFile(), QStringLiteral("qrc:/qt/qml/ZumliTV/%1.qml").arg(QString::fromLatin1(c.file)));
        EXPECT_EQ(controller.screenName(), QString::fromLatin1(c.screenName));
        EXPECT_EQ(
            controller.sectionProperties().value("tab").toString(), QString::fromLatin1(c.tab ? c.tab : ""));
        // sectionShown is what passes the current screen name to the tracking callback.
        controller.sectionShown();
    }
    // Every favourites tab is a screen of its own; each item is one switch.
    EXPECT_EQ(sections.count(), 16);
    EXPECT_EQ(tracked.size(), 16);
    EXPECT_EQ(tracked.count("History"), 4);
    EXPECT_EQ(tracked.count("Favorites"), 4);
    EXPECT_EQ(tracked.at(14), "EPG");

    // Settings is already the section, so no further sectionChanged is sent.
    n.setSelectedItem(NavigationItem::settings); // the same section again
    EXPECT_EQ(sections.count(), 16);
}

TEST_F(ControllerFixture, NavigateToHomeSelectsHomeBeneathAnOpenPage)
{
    n.setSelectedItem(NavigationItem::movies);
    n.setPresentedMovie(movie("1"));
    // The notification moves the selection to home beneath the open film page. The page stays
    // until dismissed, and then the home section shows.
    notifications.post(NotificationNames::navigateToHome);
    EXPECT_EQ(n.selectedItem(), NavigationItem::home);
    EXPECT_EQ(controller.page(), "movieDetail"); // the page stays on screen
    n.dismissMovie();
    EXPECT_EQ(controller.page(), "shell");
    EXPECT_EQ(controller.screenName(), "Home");
}

TEST_F(ControllerFixture, EachAppearanceAsksForTheLaunchRefreshAndThePlayerEngine)
{
    // Neither callback runs at construction. Each appeared() runs both, so two appearances give
    // two of each.
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(playbackPreparations, 0) << "the engine was got ready before the main screen showed";
    controller.appeared();
    controller.appeared();
    // The manager runs its launch check, and the engine its preparation,
    // once per process.
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(playbackPreparations, 2);
}

namespace {

// What the shell is told, in order: "show <slot>" or "build <slot>", and
// "release <slots>".
struct ShellLog
{
    QStringList lines;

    // fresh selects "build", otherwise newTab selects "show on its tab", otherwise "show". A
    // release joins the slot names with commas in one line.
    explicit ShellLog(MainNavigationController &controller)
    {
        QObject::connect(&controller, &MainNavigationController::sectionToShow,
            [this](const QString &slot, bool fresh, bool newTab) {
                lines << (fresh ? "build " : newTab ? "show on its tab " : "show ") + slot;
            });
        QObject::connect(&controller, &MainNavigationController::sectionsReleased,
            [this](const QStringList &names) { lines << "release " + names.join(','); });
    }

    // Returns the lines since the last call and empties the log, so each check sees only one
    // step's output.
    QStringList take() { return std::exchange(lines, {}); }
};

} // namespace

TEST_F(ControllerFixture, ASectionSeenBeforeIsShownAgainAsItWasButTheGuideStartsFresh)
{
    ShellLog log(controller);
    // Home already exists when the controller is made, so returning to it is a plain show.
    EXPECT_EQ(controller.sectionSlot(), "Home/HomeView"); // built when the view is made

    struct Step
    {
        NavigationItem item;
        QStringList told;
    };
    // A section once built is kept and shown again, except the guide. Leaving the guide releases
    // it before the next show, and returning builds it again. "On its tab" appears only when the
    // favourites tab changes while that screen stays in view: favoriteMovies right after favorites
    // shows it, but after search does not.
    const Step steps[] = {
        { NavigationItem::movies, { "build Movies/MovieLibraryView" } },
        { NavigationItem::home, { "show Home/HomeView" } },
        { NavigationItem::movies, { "show Movies/MovieLibraryView" } },
        { NavigationItem::liveTV, { "build LiveTV/ChannelListView" } },
        { NavigationItem::epg, { "build Guide/EPGView" } },
        { NavigationItem::liveTV, { "release Guide/EPGView", "show LiveTV/ChannelListView" } },
        { NavigationItem::movies, { "show Movies/MovieLibraryView" } },
        { NavigationItem::liveTV, { "show LiveTV/ChannelListView" } },
        { NavigationItem::epg, { "build Guide/EPGView" } },
        { NavigationItem::movies, { "release Guide/EPGView", "show Movies/MovieLibraryView" } },
        // The kept favourites screen serves every tab.
        { NavigationItem::favorites, { "build Favorites/FavoritesMainView" } },
        { NavigationItem::search, { "build Search/MacSearchView" } },
        { NavigationItem::favorites, { "show Favorites/FavoritesMainView" } },
        { NavigationItem::favoriteMovies, { "show on its tab Favorites/FavoritesMainView" } },
        { NavigationItem::search, { "show Search/MacSearchView" } },
        { NavigationItem::favoriteMovies, { "show Favorites/FavoritesMainView" } },
        { NavigationItem::favoriteSeries, { "show on its tab Favorites/FavoritesMainView" } },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(toRaw(step.item).toStdString());
        n.setSelectedItem(step.item);
        EXPECT_EQ(log.take(), step.told);
        // The current slot is the last word of the step's last line, whether the slot was built or
        // shown.
        EXPECT_EQ(controller.sectionSlot(), step.told.last().section(' ', -1));
    }
    // favoriteSeries is already selected, so nothing is sent.
    n.setSelectedItem(NavigationItem::favoriteSeries); // the same section again: nothing
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(ControllerFixture, APageCoversAKeptSectionAndReleasesTheGuide)
{
    ShellLog log(controller);
    n.setSelectedItem(NavigationItem::movies);
    log.take();

    // A page opening over a kept section sends nothing. Moving between pages keeps the shell
    // covered, and the section is shown again only when the last page closes.
    n.setPresentedMovie(movie("1"));
    EXPECT_TRUE(log.take().isEmpty()); // kept beneath the page
    n.setPlayingMovie(movie("1")); // page to page: the shell stays covered
    n.setPlayingMovie(std::nullopt);
    EXPECT_TRUE(log.take().isEmpty());
    n.dismissMovie();
    EXPECT_EQ(log.take(), QStringList { "show Movies/MovieLibraryView" });

    // Live TV is kept beneath a page like the others; the guide goes with
    // the shell and, the page closed, starts fresh.
    n.setSelectedItem(NavigationItem::liveTV);
    log.take();
    n.setPresentedSeries(series("2"));
    EXPECT_TRUE(log.take().isEmpty());
    n.dismissSeries();
    EXPECT_EQ(log.take(), QStringList { "show LiveTV/ChannelListView" });
    n.setSelectedItem(NavigationItem::epg);
    log.take();
    // The guide is released as soon as a page covers it and built again when that page closes.
    n.setPresentedSeries(series("2"));
    EXPECT_EQ(log.take(), QStringList { "release Guide/EPGView" });
    n.dismissSeries();
    EXPECT_EQ(log.take(), QStringList { "build Guide/EPGView" });

    // Another section chosen beneath a page is shown when the page closes;
    // the one left stays kept.
    n.setSelectedItem(NavigationItem::series);
    n.setPresentedSeries(series("2"));
    log.take();
    // Choosing another section beneath a page sends nothing yet. Closing the page shows movies.
    // Series, left beneath the page, is still kept, so it is shown rather than built.
    n.setSelectedItem(NavigationItem::movies);
    EXPECT_TRUE(log.take().isEmpty());
    n.dismissSeries();
    EXPECT_EQ(log.take(), QStringList { "show Movies/MovieLibraryView" });
    n.setSelectedItem(NavigationItem::series);
    EXPECT_EQ(log.take(), QStringList { "show Series/SeriesLibraryView" });
}

TEST_F(ControllerFixture, AnotherPlaylistOrANewCatalogueReleasesEveryHiddenSection)
{
    ShellLog log(controller);
    for (NavigationItem item : { NavigationItem::movies, NavigationItem::search, NavigationItem::settings })
        n.setSelectedItem(item);
    log.take();
    // Stores a place for the movies screen so the test can check that releasing that screen
    // discards it.
    ScreenPlaces::shared().keep("movies", ScreenPlace { QStringLiteral("7"), {}, 0, {}, 120 });

    // The section on screen stays: it follows the change itself.
    controller.activePlaylistChanged(QUuid::createUuid());
    EXPECT_EQ(log.take(),
        QStringList { "release Home/HomeView,Movies/MovieLibraryView,Search/MacSearchView" });
    // A place kept for the screens now gone belonged to the other playlist.
    EXPECT_FALSE(ScreenPlaces::shared().take("movies"));
    n.setSelectedItem(NavigationItem::movies);
    EXPECT_EQ(log.take(), QStringList { "build Movies/MovieLibraryView" });

    n.setSelectedItem(NavigationItem::home);
    n.setPresentedMovie(movie("1")); // every section is hidden beneath a page
    log.take();
    // With a page open every section counts as hidden, so the refresh releases all three,
    // including home beneath the page. Closing the page then builds home anew.
    notifications.post(NotificationNames::refreshPlaylistData);
    EXPECT_EQ(log.take(), QStringList { "release Home/HomeView,Movies/MovieLibraryView,Settings/SettingsView" });
    n.dismissMovie();
    EXPECT_EQ(log.take(), QStringList { "build Home/HomeView" });
    // Only home is built now and it is on screen, so the refresh releases nothing.
    notifications.post(NotificationNames::refreshPlaylistData); // nothing hidden
    EXPECT_TRUE(log.take().isEmpty());
}
