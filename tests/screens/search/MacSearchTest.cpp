/*
 * Exercises the search screen from its SQLite queries up. MacSearchQuery::performSearch reads
 * three per-kind index databases built by FixtureIndexes and returns capped lists plus full
 * counts. MacSearchScopes maps scope raw values and titles, and the layout helpers size the column
 * and the poster grid. MacSearchController runs with a runner that only queues jobs into a deque,
 * so each test decides when and in what order searches finish. A 40 ms pause separates typing from
 * queuing. RecordingAnalytics turns usage events into strings. ScreenPlaces outlives any one
 * controller, so a rebuilt screen can pick up the kept text and scope.
 */
#include "app/kit/AdaptiveColumns.h"
#include "app/screens/search/MacSearchController.h"
#include "app/screens/search/MacSearchQuery.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/services/Analytics.h"
#include "tests/support/AsyncTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

// The id is the stream id as text, so a film's id and streamId always agree.
Movie film(qint64 streamId, const QString &name)
{
    Movie movie;
    movie.id = QString::number(streamId);
    movie.streamId = streamId;
    movie.name = name;
    return movie;
}

Series show(qint64 streamId, const QString &name)
{
    Series series;
    series.id = QString::number(streamId);
    series.streamId = streamId;
    series.name = name;
    return series;
}

// Channels get ids "c1", "c2", … and no stream id.
Channel live(int n, const QString &name)
{
    Channel channel;
    channel.id = u"c"_s + QString::number(n);
    channel.name = name;
    return channel;
}

// An abbreviated template: any range of records with a name field gives the names in order.
QStringList names(const auto &records)
{
    QStringList out;
    for (const auto &record : records)
        out.append(record.name);
    return out;
}

// One playlist's three index databases: 50 films (10 of them "Star …"), 40
// series, 100 news channels and a few others, plus titles with the
// characters a LIKE pattern treats as wildcards.
struct FixtureIndexes
{
    // The directory and its databases are removed when the fixture is destroyed. It is declared
    // first, so it exists before paths is built from it.
    QTemporaryDir dir;
    MacSearchQuery::IndexPaths paths { dir.filePath(u"movie_index.sqlite"_s),
        dir.filePath(u"series_index.sqlite"_s), dir.filePath(u"channel_index.sqlite"_s) };

    FixtureIndexes()
    {
        QList<Movie> movies;
        // Totals: 54 films (Star 1–10, Film 11–50 and four wildcard titles), 40 series (three
        // "Star Show"), and 101 channels (100 "News" plus "Star TV").
        for (int i = 1; i <= 50; ++i)
            movies.append(film(i, i <= 10 ? u"Star %1"_s.arg(i) : u"Film %1"_s.arg(i)));
        movies.append(film(100, u"100% Love"_s));
        movies.append(film(101, u"1000 Days"_s));
        movies.append(film(102, u"snake_case"_s));
        movies.append(film(103, u"snakeXcase"_s));
        MovieIndexStore(*paths.movies).replaceAll(movies);
        QList<Series> series;
        for (int i = 1; i <= 40; ++i)
            series.append(show(1000 + i, i <= 3 ? u"Star Show %1"_s.arg(i) : u"Show %1"_s.arg(i)));
        SeriesIndexStore(*paths.series).replaceAll(series);
        QList<Channel> channels;
        for (int i = 1; i <= 100; ++i)
            channels.append(live(i, u"News %1"_s.arg(i)));
        channels.append(live(500, u"Star TV"_s));
        ChannelIndexStore(*paths.channels).replaceAll(channels);
    }
};

TEST(MacSearchQueryTest, LimitsCountsAndKindsFollowTheTextAndScope)
{
    // Read the list limits from the rows. With text, all scope shows 8 films or series and 12
    // channels, while a single scope shows 36 or 48. An empty text stays at 8. Counts are never
    // capped: "film" lists 36 of 40.
    FixtureIndexes fixture;
    struct Case
    {
        const char *text;
        MacSearchScope scope;
        int movies, series, channels; // list sizes
        qint64 movieCount, seriesCount, channelCount;
    };
    const Case cases[] = {
        { "", MacSearchScope::all, 8, 8, 0, 54, 40, 0 }, // discovery: the catalogue's first titles
        { " \n\t ", MacSearchScope::all, 8, 8, 0, 54, 40, 0 }, // blanks are an empty text
        { "", MacSearchScope::movies, 8, 0, 0, 54, 0, 0 }, // 8, not 36, with an empty text
        { "", MacSearchScope::channels, 0, 0, 0, 0, 0, 0 }, // channels are never listed without a text
        { "star", MacSearchScope::all, 8, 3, 1, 10, 3, 1 },
        { "news", MacSearchScope::all, 0, 0, 12, 0, 0, 100 }, // one page, the whole count
        { "news", MacSearchScope::channels, 0, 0, 48, 0, 0, 100 },
        { "film", MacSearchScope::movies, 36, 0, 0, 40, 0, 0 },
        { "show", MacSearchScope::series, 0, 36, 0, 0, 40, 0 },
        { "star", MacSearchScope::series, 0, 3, 0, 0, 3, 0 }, // other kinds unsearched
        { "nothing like it", MacSearchScope::all, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << '"' << c.text << "\" " << MacSearchScopes::rawValue(c.scope).toStdString());
        const MacSearchResult r
            = MacSearchQuery::performSearch(QString::fromUtf8(c.text), c.scope, fixture.paths);
        EXPECT_EQ(r.movies.size(), c.movies);
        EXPECT_EQ(r.series.size(), c.series);
        EXPECT_EQ(r.channels.size(), c.channels);
        EXPECT_EQ(r.movieCount, c.movieCount);
        EXPECT_EQ(r.seriesCount, c.seriesCount);
        EXPECT_EQ(r.channelCount, c.channelCount);
    }
    // Catalogue order.
    const MacSearchResult first
        = MacSearchQuery::performSearch(QString(), MacSearchScope::all, fixture.paths);
    // With no text the first eight films come in stored order, Star 1 through Star 8.
    EXPECT_EQ(names(first.movies).first(), u"Star 1"_s);
    EXPECT_EQ(names(first.movies).last(), u"Star 8"_s);
}

TEST(MacSearchQueryTest, PercentAndUnderscoreAreLettersNotWildcards)
{
    FixtureIndexes fixture;
    const MacSearchResult percent
        = MacSearchQuery::performSearch(u"100%"_s, MacSearchScope::movies, fixture.paths);
    // Taken as a LIKE pattern, % would match any run of characters and "1000 Days" would match.
    // The single result shows the character is searched literally.
    EXPECT_EQ(names(percent.movies), QStringList { u"100% Love"_s }) << "not \"1000 Days\"";
    EXPECT_EQ(percent.movieCount, 1);
    const MacSearchResult underscore
        = MacSearchQuery::performSearch(u"snake_case"_s, MacSearchScope::movies, fixture.paths);
    // An unescaped _ matches any one character, which would let "snakeXcase" through.
    EXPECT_EQ(names(underscore.movies), QStringList { u"snake_case"_s }) << "not \"snakeXcase\"";
}

TEST(MacSearchQueryTest, AKindThatFailsIsEmptyAndTheOthersAreStillSearched)
{
    FixtureIndexes fixture;
    QFile broken(fixture.dir.filePath(u"broken.sqlite"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' cannot be opened as SQLite, so only the film kind fails.
    broken.write(QByteArray(4096, 'x')); // not a database
    broken.close();
    MacSearchQuery::IndexPaths paths = fixture.paths;
    paths.movies = broken.fileName();
    const MacSearchResult r = MacSearchQuery::performSearch(u"star"_s, MacSearchScope::all, paths);
    EXPECT_TRUE(r.movies.isEmpty());
    EXPECT_EQ(r.movieCount, 0);
    EXPECT_EQ(r.seriesCount, 3);
    EXPECT_EQ(r.channelCount, 1);

    // A default IndexPaths holds no paths, and every kind comes back empty with zero counts.
    const MacSearchResult none = MacSearchQuery::performSearch(u"star"_s, MacSearchScope::all, {});
    EXPECT_EQ(none.total(), 0) << "no active playlist";
    EXPECT_TRUE(none.movies.isEmpty() && none.series.isEmpty() && none.channels.isEmpty());
}

TEST(MacSearchScopeTest, RawValuesAndTitles)
{
    EXPECT_EQ(MacSearchScopes::fromRawValue(u"series"_s), MacSearchScope::series);
    // Raw values must match exactly, case included.
    EXPECT_FALSE(MacSearchScopes::fromRawValue(u"Series"_s).has_value());
    EXPECT_FALSE(MacSearchScopes::fromRawValue(u"films"_s).has_value());
    QStringList tr, en;
    // allCases runs all, movies, series, channels. The bool picks the Turkish title.
    for (MacSearchScope scope : MacSearchScopes::allCases()) {
        tr << MacSearchScopes::title(scope, true);
        en << MacSearchScopes::title(scope, false);
    }
    EXPECT_EQ(tr, (QStringList { u"Tümü"_s, u"Filmler"_s, u"Diziler"_s, u"Kanallar"_s }));
    EXPECT_EQ(en, (QStringList { u"All"_s, u"Movies"_s, u"Series"_s, u"Channels"_s }));
}

TEST(MacSearchLayoutTest, ColumnAndAdaptiveGrid)
{
    // At 700 the column is the width less 18 on each side: 700 − 36 = 664. At 1400 it stops at
    // 1040 with 30 padding, and a width too small for the padding gives 0.
    EXPECT_EQ(MacSearchController::columnWidth(700), 664);
    EXPECT_EQ(MacSearchController::sidePadding(700), 18);
    EXPECT_EQ(MacSearchController::columnWidth(1400), 1040);
    EXPECT_EQ(MacSearchController::sidePadding(1400), 30);
    EXPECT_EQ(MacSearchController::columnWidth(20), 0);
    struct Case
    {
        qreal width;
        int columns;
        qreal columnWidth;
    };
    // Posters: at least 132, at most 178, 16 apart.
    const Case cases[] = {
        { 100, 1, 100 }, // narrower than one column: one, as wide as there is
        { 280, 2, 132 }, // 2 × 132 + 16 fits exactly
        { 279, 1, 178 }, // one column, capped at its maximum
        { 1040, 7, 134.857 }, // 7 × 148 − 16 = 1020 ≤ 1040
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AdaptiveColumns::count(c.width, 132, 16), c.columns) << c.width;
        EXPECT_NEAR(AdaptiveColumns::width(c.width, 132, 178, 16), c.columnWidth, 0.001) << c.width;
    }
}

// Usage events as "name:result_count".
class RecordingAnalytics final : public AnalyticsTracking
{
public:
    // Only the result_count parameter is recorded. Any other parameter is dropped from the string.
    void track(const QString &name, const AnalyticsParameters &parameters) override
    {
        QString text = name;
        if (const auto it = parameters.find(u"result_count"_s); it != parameters.end())
            text += u':' + analyticsValueText(it.value());
        events.append(text);
    }
    // User properties and ids are not part of these tests, so both calls do nothing.
    void setUserProperty(const std::optional<QString> &, const QString &) override { }
    void setUserID(const std::optional<QString> &) override { }

    QStringList events;
};

// The screen's controller over the fixture indexes, with searches held in
// a queue that the test runs in the order it chooses and a short pause.
class MacSearchControllerTest : public ::testing::Test
{
protected:
    MacSearchControllerTest()
    {
        analytics.addBackend(tracked);
        controller = makeController();
    }

    // The runner ignores priority and only queues the job. Nothing runs until runJob, so the order
    // of completion is the test's choice. places is a fixture member, so it outlives any
    // controller built here.
    std::unique_ptr<MacSearchController> makeController()
    {
        MacSearchController::Dependencies deps;
        deps.indexPaths = [this] { return fixture.paths; };
        deps.runner = BackgroundRunner([this](BackgroundRunner::Job job, BackgroundRunner::Priority) {
            jobs.push_back(std::move(job));
        });
        deps.analytics = &analytics;
        deps.pauseMs = 40;
        deps.places = &places;
        auto made = std::make_unique<MacSearchController>(std::move(deps));
        made->setNavigation(&navigation);
        return made;
    }

    // Runs the queued search at `index` (0: the oldest) and delivers its result.
    void runJob(std::size_t index)
    {
        ASSERT_LT(index, jobs.size());
        // The job leaves the queue before it runs, and later ones shift down, so runJob(0) twice
        // runs the two oldest in turn. Pumping afterwards lets the result reach the controller
        // before the test reads it.
        auto job = std::move(jobs.at(index));
        jobs.erase(jobs.begin() + std::ptrdiff_t(index));
        job();
        pumpEvents(5);
    }
    // Waits until the pause has passed and the search has been queued.
    void waitForPause(std::size_t queued = 1)
    {
        // Two seconds is ample next to the 40 ms pause. Fails the test if the search never queues.
        ASSERT_TRUE(waitUntil([&] { return jobs.size() >= queued; }, 2000));
    }

    FixtureIndexes fixture;
    Analytics analytics;
    std::shared_ptr<RecordingAnalytics> tracked = std::make_shared<RecordingAnalytics>();
    std::deque<BackgroundRunner::Job> jobs;
    NavigationManager navigation;
    ScreenPlaces places;
    std::unique_ptr<MacSearchController> controller;
};

TEST_F(MacSearchControllerTest, AppearingShowsTheCatalogueWithoutAnEvent)
{
    // Appearing queues a search at once, without waiting for the pause.
    controller->appear();
    EXPECT_TRUE(controller->isSearching());
    ASSERT_EQ(jobs.size(), 1u) << "an appearance searches at once";
    runJob(0);
    EXPECT_FALSE(controller->isSearching());
    EXPECT_TRUE(controller->discovery());
    EXPECT_EQ(controller->movies()->rowCount(), 8);
    EXPECT_EQ(controller->movieCount(), 54);
    EXPECT_EQ(controller->seriesCount(), 40);
    EXPECT_TRUE(controller->showsMovies());
    EXPECT_TRUE(controller->showsSeries());
    EXPECT_FALSE(controller->showsNoResults());
    // A search with an empty text is applied but records no search_used event.
    EXPECT_TRUE(tracked->events.isEmpty()) << "an empty text is not a search the user made";
}

TEST_F(MacSearchControllerTest, TypingWaitsForThePauseAndTheNewestSearchWins)
{
    controller->appear();
    runJob(0);
    // Both keystrokes arrive within one 40 ms pause, so only "st" is searched.
    controller->setQuery(u"s"_s);
    controller->setQuery(u"st"_s);
    EXPECT_TRUE(jobs.empty()) << "nothing runs before the pause";
    EXPECT_TRUE(controller->isSearching());
    waitForPause();
    // Pumping well past the pause proves no second job follows the first.
    pumpEvents(100);
    ASSERT_EQ(jobs.size(), 1u) << "two keystrokes within the pause make one search";

    // A slower older search answered after the newer one is dropped.
    controller->setQuery(u"star"_s);
    // "star" queues after its pause. The scope change then queues straight away, giving three jobs
    // with the channels search newest.
    waitForPause(2);
    controller->selectScope(u"channels"_s); // at once
    ASSERT_EQ(jobs.size(), 3u);
    runJob(2); // the channels search answers first
    EXPECT_EQ(controller->channelCount(), 1);
    EXPECT_FALSE(controller->isSearching());
    // These two older searches finish after the newer one, and the controller discards them.
    // movieCount stays 0 instead of taking their counts.
    runJob(0); // "st" in all kinds, late
    runJob(0); // "star" in all kinds, late
    EXPECT_EQ(controller->channelCount(), 1);
    EXPECT_EQ(controller->movieCount(), 0) << "a superseded result never replaces the newer one";
    // All and movies reflect the applied channels-only result, so all counts just its one channel.
    EXPECT_EQ(controller->countFor(u"all"_s), 1);
    EXPECT_EQ(controller->countFor(u"movies"_s), 0);
    // Only the applied channels search with its single result is tracked; the dropped ones add
    // nothing.
    EXPECT_EQ(tracked->events, QStringList { u"search_used:1"_s }) << "one event per applied search";
}

TEST_F(MacSearchControllerTest, NoResultsPanelOnlyOnceNothingIsRunning)
{
    // No appear here: the typed text alone queues a search once the pause ends.
    controller->setQuery(u"zzz"_s);
    waitForPause();
    runJob(0);
    EXPECT_TRUE(controller->showsNoResults());
    EXPECT_EQ(controller->countText(), u"0 results"_s);
    controller->setQuery(u"zzzz"_s);
    // The panel needs a finished empty result and no search running, so starting the next one
    // hides it.
    EXPECT_FALSE(controller->showsNoResults()) << "hidden while the next search runs";
    waitForPause();
    runJob(0);
    EXPECT_TRUE(controller->showsNoResults());
    EXPECT_EQ(tracked->events, (QStringList { u"search_used:0"_s, u"search_used:0"_s }));

    // A trailing blank is a new search of the same text, and a new event.
    controller->setQuery(u"zzzz "_s);
    waitForPause();
    runJob(0);
    EXPECT_EQ(tracked->events.size(), 3);
}

// The caption counts in plain digits, as the scope chips beside it do,
// however many results there are and in both languages.
TEST_F(MacSearchControllerTest, TheResultCountIsPlainDigitsInBothLanguages)
{
    // Replacing the channel index with 2814 matches gives a four-digit count to check for
    // grouping.
    QList<Channel> channels;
    for (int i = 1; i <= 2814; ++i)
        channels.append(live(i, u"Zed %1"_s.arg(i)));
    ChannelIndexStore(*fixture.paths.channels).replaceAll(channels);
    controller->setQuery(u"zed"_s);
    waitForPause();
    runJob(0);
    ASSERT_EQ(controller->total(), 2814);
    EXPECT_EQ(controller->countText(), u"2814 results"_s);
    controller->setTurkish(true);
    EXPECT_EQ(controller->countText(), u"2814 sonuç"_s);
}

TEST_F(MacSearchControllerTest, ScopesSectionsAndClearing)
{
    controller->setTurkish(true);
    controller->setQuery(u"star"_s);
    waitForPause();
    runJob(0);
    // 10 films, 3 series and 1 channel make 14.
    EXPECT_EQ(controller->countText(), u"14 sonuç"_s);
    EXPECT_TRUE(controller->showsMovies() && controller->showsSeries() && controller->showsChannels());
    // A scope change searches at once. The new result holds films only, so its all count equals
    // its movies count.
    controller->selectScope(u"movies"_s);
    runJob(0);
    EXPECT_TRUE(controller->showsMovies());
    EXPECT_FALSE(controller->showsSeries());
    EXPECT_FALSE(controller->showsChannels());
    EXPECT_EQ(controller->countFor(u"all"_s), controller->countFor(u"movies"_s));

    controller->selectScope(u"series"_s);
    runJob(0);
    // Clearing also resets the scope to all and queues a discovery search. That newest job is run
    // instead of the leftover ones.
    controller->clearQuery();
    EXPECT_EQ(controller->query(), QString());
    EXPECT_EQ(controller->selectedScope(), u"all"_s);
    EXPECT_TRUE(controller->discovery());
    ASSERT_FALSE(jobs.empty());
    runJob(jobs.size() - 1);
    EXPECT_EQ(controller->movies()->rowCount(), 8);
    EXPECT_EQ(controller->series()->rowCount(), 8);
    // With Turkish on, the first suggestion is "Spor".
    EXPECT_EQ(controller->suggestions().first(), u"Spor"_s);
}

TEST_F(MacSearchControllerTest, DisappearingDropsTheSearchAndTheNextAppearanceSearchesAgain)
{
    controller->setQuery(u"news"_s);
    // Leaving during the pause cancels the search that was still waiting to queue.
    controller->disappear();
    pumpEvents(100);
    EXPECT_TRUE(jobs.empty()) << "the waiting search was dropped";
    EXPECT_TRUE(controller->isSearching()) << "the spinner stays until the next search is applied";
    // Appearing searches the kept "news" at once: all 100 channels are counted, and 12 are listed
    // in all scope.
    controller->appear();
    ASSERT_EQ(jobs.size(), 1u);
    runJob(0);
    EXPECT_FALSE(controller->isSearching());
    EXPECT_EQ(controller->channelCount(), 100);
    EXPECT_EQ(controller->channels()->rowCount(), 12);
}

TEST_F(MacSearchControllerTest, CardsOpenTheirPages)
{
    controller->setQuery(u"star"_s);
    waitForPause();
    runJob(0);
    // Cards are opened by their position in the current lists. openSeries(1) is the second star
    // show.
    controller->openMovie(0);
    ASSERT_TRUE(navigation.presentedMovie().has_value());
    EXPECT_EQ(navigation.presentedMovie()->name, u"Star 1"_s);
    controller->openSeries(1);
    ASSERT_TRUE(navigation.presentedSeries().has_value());
    EXPECT_EQ(navigation.presentedSeries()->name, u"Star Show 2"_s);
    controller->openChannel(0);
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::liveTV);
    ASSERT_TRUE(navigation.liveTVSelectedChannel().has_value());
    EXPECT_EQ(navigation.liveTVSelectedChannel()->name, u"Star TV"_s);
    EXPECT_FALSE(navigation.presentedMovie().has_value()) << "opening a channel closes the page on show";
    // An index past the end of the list opens nothing.
    controller->openMovie(99); // past the end: nothing
    EXPECT_FALSE(navigation.presentedMovie().has_value());
}

TEST_F(MacSearchControllerTest, ComingBackFromAPageSearchesTheKeptTextAndScopeAgain)
{
    controller->appear();
    runJob(0);
    controller->setQuery(u"star"_s);
    waitForPause();
    runJob(0);
    controller->selectScope(u"movies"_s); // at once
    ASSERT_EQ(jobs.size(), 1u);
    runJob(0);
    controller->openMovie(0);
    ASSERT_TRUE(navigation.presentedMovie().has_value());
    controller->disappear();
    // Destroying the controller leaves no job behind in the queue.
    controller.reset();
    ASSERT_TRUE(jobs.empty());

    // The shell makes the screen anew when the page closes.
    controller = makeController();
    controller->appear();
    EXPECT_EQ(controller->query(), u"star"_s);
    EXPECT_EQ(controller->selectedScope(), u"movies"_s);
    ASSERT_EQ(jobs.size(), 1u) << "the kept search runs at once";
    runJob(0);
    EXPECT_FALSE(controller->discovery());
    EXPECT_GT(controller->movieCount(), 0);
    EXPECT_EQ(controller->movieAt(0).value<Movie>().name, u"Star 1"_s);

    // Taken once: a later appearance (a tab change) starts empty.
    controller->disappear();
    // The kept search was taken by the previous controller, so this one starts with an empty text
    // and the all scope.
    controller = makeController();
    controller->appear();
    EXPECT_EQ(controller->query(), QString());
    EXPECT_EQ(controller->selectedScope(), u"all"_s);
}

} // namespace
