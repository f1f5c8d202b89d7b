#include "app/shell/NavigationManager.h"
#include "ShellTestSupport.h"
#include "tests/support/MessageCapture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ShellTest;

TEST(NavigationItemTest, RawValuesRoundTripExactlyAndInOrder)
{
    const QStringList expected { "home", "liveTV", "movies", "series", "lists", "search", "favorites",
        "favoriteChannels", "favoriteMovies", "favoriteSeries", "history", "historyChannels", "historyMovies",
        "historySeries", "epg", "settings" };
    ASSERT_EQ(allNavigationItems.size(), std::size_t(expected.size()));
    for (std::size_t i = 0; i < allNavigationItems.size(); ++i) {
        EXPECT_EQ(toRaw(allNavigationItems[i]), expected[qsizetype(i)]);
        EXPECT_EQ(fromRaw<NavigationItem>(expected[qsizetype(i)]), allNavigationItems[i]);
    }
    for (const char *other : { "LiveTV", "livetv", "EPG", "", " home", "Home" })
        EXPECT_FALSE(fromRaw<NavigationItem>(QString::fromLatin1(other))) << other;
}

TEST(NavigationManagerTest, StartsOnHomeWithNothingPresented)
{
    NavigationManager n;
    EXPECT_EQ(n.selectedItem(), NavigationItem::home);
    EXPECT_FALSE(n.presentedChannel() || n.presentedMovie() || n.presentedSeries() || n.playingMovie()
        || n.liveTVSelectedChannel() || n.selectedEPGCategory() || n.playingEpisode() || n.presentedPerson()
        || n.personToRestoreOnMovieDismiss() || n.personToRestoreOnSeriesDismiss());
    EXPECT_EQ(shown(n), "section:home");
}

TEST(NavigationManagerTest, PrecedenceFollowsTheFixedOrder)
{
    NavigationManager n;
    n.setSelectedItem(NavigationItem::movies);
    n.setPresentedSeries(series("1"));
    EXPECT_EQ(shown(n), "series:1");
    n.setPresentedMovie(movie("2"));
    EXPECT_EQ(shown(n), "movie:2"); // a film page outranks a series page
    n.setPresentedPerson(person(3));
    EXPECT_EQ(shown(n), "person:3");
    n.setPlayingMovie(movie("2"));
    EXPECT_EQ(shown(n), "player:2");
    n.setPlayingEpisode(episode("e1"));
    EXPECT_EQ(shown(n), "episode:e1");

    // Clearing from the top uncovers each lower page in turn.
    n.setPlayingEpisode(std::nullopt);
    EXPECT_EQ(shown(n), "player:2");
    n.setPlayingMovie(std::nullopt);
    EXPECT_EQ(shown(n), "person:3");
    n.setPresentedPerson(std::nullopt);
    EXPECT_EQ(shown(n), "movie:2");
    n.setPresentedMovie(std::nullopt);
    EXPECT_EQ(shown(n), "series:1");
    n.setPresentedSeries(std::nullopt);
    EXPECT_EQ(shown(n), "section:movies");
}

TEST(NavigationManagerTest, OpenChannelInLiveTVClosesEveryPageInOrder)
{
    NavigationManager n;
    n.setSelectedEPGCategory(QStringLiteral("cat-7"));
    n.setPresentedMovie(movie("1"));
    n.setPlayingMovie(movie("1"));
    n.setPresentedPerson(person(5));
    n.setPlayingEpisode(episode("e1"));

    QStringList writes;
    const auto record
        = [&](const char *name) { return [&writes, name] { writes << QString::fromLatin1(name); }; };
    QObject::connect(&n, &NavigationManager::presentedChannelChanged, record("presentedChannel"));
    QObject::connect(&n, &NavigationManager::presentedMovieChanged, record("presentedMovie"));
    QObject::connect(&n, &NavigationManager::presentedSeriesChanged, record("presentedSeries"));
    QObject::connect(&n, &NavigationManager::playingMovieChanged, record("playingMovie"));
    QObject::connect(&n, &NavigationManager::playingEpisodeChanged, record("playingEpisode"));
    QObject::connect(&n, &NavigationManager::presentedPersonChanged, record("presentedPerson"));
    QObject::connect(&n, &NavigationManager::liveTVSelectedChannelChanged, record("liveTVSelectedChannel"));
    QObject::connect(&n, &NavigationManager::selectedItemChanged, record("selectedItem"));

    n.openChannelInLiveTV(channel("c1"));
    EXPECT_EQ(writes,
        QStringList({ "presentedChannel", "presentedMovie", "presentedSeries", "playingMovie",
            "playingEpisode", "presentedPerson", "liveTVSelectedChannel", "selectedItem" }));
    EXPECT_EQ(shown(n), "section:liveTV");
    ASSERT_TRUE(n.liveTVSelectedChannel());
    EXPECT_EQ(n.liveTVSelectedChannel()->id, "c1");
    EXPECT_EQ(n.selectedEPGCategory(), QStringLiteral("cat-7")); // left as it was

    n.openChannelInLiveTV(channel("c2"));
    EXPECT_EQ(n.liveTVSelectedChannel()->id, "c2");
    n.setSelectedItem(NavigationItem::movies);
    EXPECT_EQ(n.liveTVSelectedChannel()->id, "c2"); // never cleared
}

// The way back to a person page, step by step: each step is an action and
// what the window shows afterwards.
struct Step
{
    std::function<void(NavigationManager &)> action;
    const char *shows;
};

void runSteps(const std::vector<Step> &steps)
{
    NavigationManager n;
    int index = 0;
    for (const Step &step : steps) {
        step.action(n);
        EXPECT_EQ(shown(n), QString::fromLatin1(step.shows)) << "after step " << index;
        ++index;
    }
}

const auto openMovie
    = [](const char *id) { return [id](NavigationManager &n) { n.setPresentedMovie(movie(id)); }; };
const auto openSeries
    = [](const char *id) { return [id](NavigationManager &n) { n.setPresentedSeries(series(id)); }; };
const auto openPerson
    = [](qint64 id) { return [id](NavigationManager &n) { n.setPresentedPerson(person(id)); }; };
const auto movieFromPerson
    = [](const char *id) { return [id](NavigationManager &n) { n.openMovieFromPerson(movie(id)); }; };
const auto seriesFromPerson
    = [](const char *id) { return [id](NavigationManager &n) { n.openSeriesFromPerson(series(id)); }; };
const auto dismissMovie = [](NavigationManager &n) { n.dismissMovie(); };
const auto dismissSeries = [](NavigationManager &n) { n.dismissSeries(); };
const auto closePerson = [](NavigationManager &n) { n.setPresentedPerson(std::nullopt); };

TEST(NavigationManagerTest, PersonWayBackFollowsTheDesignedPaths)
{
    // Film B opened from a person page opened on film A: B replaces A;
    // closing B shows the person again; closing the person shows sections.
    runSteps({ { openMovie("1"), "movie:1" }, { openPerson(7), "person:7" },
        { movieFromPerson("2"), "movie:2" }, { dismissMovie, "person:7" }, { closePerson, "section:home" } });
    // Series S from a person opened on film A: A outranks S; closing A
    // shows S; closing S shows the person; closing the person, sections.
    runSteps(
        { { openMovie("1"), "movie:1" }, { openPerson(7), "person:7" }, { seriesFromPerson("3"), "movie:1" },
            { dismissMovie, "series:3" }, { dismissSeries, "person:7" }, { closePerson, "section:home" } });
    // Film M from a person opened on series S1: closing M shows the
    // person; closing the person shows S1 again.
    runSteps({ { openSeries("4"), "series:4" }, { openPerson(7), "person:7" },
        { movieFromPerson("5"), "movie:5" }, { dismissMovie, "person:7" }, { closePerson, "series:4" } });
    // Without a person page, opening from a person remembers none.
    runSteps({ { movieFromPerson("6"), "movie:6" }, { dismissMovie, "section:home" } });
}

TEST(NavigationManagerTest, ARememberedPersonBelongsToThePageOpenedFromIt)
{
    // The film page opened from the person is left through the bottom bar
    // (page cleared, section chosen); a later film's close must not bring
    // back the old person page.
    runSteps({ { openPerson(7), "person:7" }, { movieFromPerson("2"), "movie:2" },
        { [](NavigationManager &n) {
             n.setPresentedMovie(std::nullopt);
             n.setSelectedItem(NavigationItem::series);
         },
            "section:series" },
        { openMovie("3"), "movie:3" }, { dismissMovie, "section:series" } });
    // Reopening the very same film later is a new page: no person either.
    runSteps({ { openPerson(7), "person:7" }, { movieFromPerson("2"), "movie:2" },
        { [](NavigationManager &n) { n.openChannelInLiveTV(channel("c")); }, "section:liveTV" },
        { openMovie("2"), "movie:2" }, { dismissMovie, "section:liveTV" } });
    // The same for series pages.
    runSteps({ { openPerson(8), "person:8" }, { seriesFromPerson("4"), "series:4" },
        { [](NavigationManager &n) { n.setPresentedSeries(std::nullopt); }, "section:home" },
        { openSeries("5"), "series:5" }, { dismissSeries, "section:home" } });
    // Playing from the page keeps the page beneath: back on it, its close
    // still returns to the person.
    runSteps({ { openPerson(7), "person:7" }, { movieFromPerson("2"), "movie:2" },
        { [](NavigationManager &n) { n.setPlayingMovie(movie("2")); }, "player:2" },
        { [](NavigationManager &n) { n.setPlayingMovie(std::nullopt); }, "movie:2" },
        { dismissMovie, "person:7" } });
    runSteps({ { openPerson(8), "person:8" }, { seriesFromPerson("4"), "series:4" },
        { [](NavigationManager &n) { n.setPlayingEpisode(episode("e")); }, "episode:e" },
        { [](NavigationManager &n) { n.setPlayingEpisode(std::nullopt); }, "series:4" },
        { dismissSeries, "person:8" } });
}

TEST(NavigationManagerTest, ViewsWriteRecordsAsVariants)
{
    NavigationManager n;
    QSignalSpy selected(&n, &NavigationManager::selectedItemChanged);
    n.setSelectedItemRaw(QStringLiteral("epg"));
    EXPECT_EQ(n.selectedItem(), NavigationItem::epg);
    n.setSelectedItemRaw(QStringLiteral("epg")); // the same item again is still a write
    EXPECT_EQ(selected.count(), 2);
    {
        MessageCapture capture;
        n.setSelectedItemRaw(QStringLiteral("EPG"));
        EXPECT_EQ(n.selectedItem(), NavigationItem::epg);
        EXPECT_EQ(capture.count(QStringLiteral("no navigation item")), 1);
    }

    n.setPresentedMovieValue(QVariant::fromValue(movie("11")));
    ASSERT_TRUE(n.presentedMovie());
    EXPECT_EQ(n.presentedMovieValue().value<Movie>().id, "11");
    n.setPresentedMovieValue(QVariant());
    EXPECT_FALSE(n.presentedMovie());
    EXPECT_FALSE(n.presentedMovieValue().isValid());
    {
        MessageCapture capture;
        n.setPresentedMovieValue(QVariant::fromValue(series("3"))); // wrong record: none
        EXPECT_FALSE(n.presentedMovie());
        EXPECT_EQ(capture.count(QStringLiteral("presentedMovie")), 1);
    }

    n.presentPerson(42, QStringLiteral("Ada"), QString());
    ASSERT_TRUE(n.presentedPerson());
    EXPECT_EQ(n.presentedPerson()->id, 42);
    EXPECT_FALSE(n.presentedPerson()->profilePath);

    {
        MessageCapture capture;
        n.playEpisode(QVariant::fromValue(Episode()), QVariant(), QVariant::fromValue(series("1")));
        EXPECT_FALSE(n.playingEpisode()); // an episode needs its season
    }
    const auto playing = episode("e9");
    n.playEpisode(QVariant::fromValue(playing.episode), QVariant::fromValue(playing.season),
        QVariant::fromValue(playing.series));
    ASSERT_TRUE(n.playingEpisode());
    EXPECT_EQ(n.playingEpisode()->episode.id, "e9");

    n.setSelectedEPGCategoryValue(QStringLiteral("12"));
    EXPECT_EQ(n.selectedEPGCategory(), QStringLiteral("12"));
    n.setSelectedEPGCategoryValue(QVariant());
    EXPECT_FALSE(n.selectedEPGCategory());
}
