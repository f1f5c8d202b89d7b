// The automatic playlist refresh: the launch check's due rules, the three
// stages and their overlay texts, stages skipped on failure, and a refresh
// that drops its results when the active playlist changes under it.

#include "shared/providers/AutoRefreshManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/support/TestDirectories.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using Mode = FakeXtreamPanel::Mode;
using Interval = AppSettings::AutoRefreshInterval;

namespace {

// Used as the client's sleeper, so any wait the client asks for ends at once and the tests spend
// no real time.
QCoro::Task<> noWait(std::chrono::milliseconds)
{
    co_return;
}

// The English overlay texts, matching the English localizer that makeManager passes in.
const QString kChannels = u"Refreshing channels..."_s;
const QString kMovies = u"Refreshing movies..."_s;
const QString kSeries = u"Refreshing series..."_s;

// The members are listed in dependency order. The store needs prefs, keychain, dirs and now, so
// they come first. The manager is declared after api, so it is destroyed first and never outlives
// the client and the store it references.
class AutoRefreshManagerTest : public ::testing::Test
{
protected:
    TestDirectories dirs;
    MemoryPreferences prefs;
    MemoryKeychain keychain;
    // A fixed clock, read by the store through the lambda, so a test moves time simply by
    // assigning to now.
    QDateTime now = QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC);
    StorageService store { prefs, keychain, dirs.data(), [this] { return now; } };
    FakeXtreamPanel panel;
    std::unique_ptr<XtreamAPIService> api;
    std::unique_ptr<AutoRefreshManager> manager;
    Playlist playlist;
    QStringList tasks; // every value currentTask took
    QList<bool> refreshing; // every value isRefreshing took

    // The default playlist points at the fake panel with its own credentials.
    void SetUp() override
    {
        XtreamAPIService::Options options;
        options.sleeper = noWait;
        api = std::make_unique<XtreamAPIService>(options);
        playlist = xtream(u"A"_s, panel.username());
        manager = makeManager();
    }

    // Waits up to 10 s for the refresh and 5 s for index rebuilds.
    void TearDown() override
    {
        // Nothing may still run when the objects go.
        EXPECT_TRUE(waitUntil([&] { return !manager->isRefreshing(); }, 10000));
        store.waitForIndexRebuilds(5000);
    }

    // Both connections use the new manager as their context, so replacing it cuts its links. A new
    // manager also has not run its launch check yet. The lists tasks and refreshing are not
    // cleared here.
    std::unique_ptr<AutoRefreshManager> makeManager()
    {
        auto m = std::make_unique<AutoRefreshManager>(store, *api,
            [](LocalizedKey key) { return LocalizationManager::text(key, AppLanguage::english); });
        QObject::connect(m.get(), &AutoRefreshManager::currentTaskChanged, m.get(),
            [this, raw = m.get()] { tasks.append(raw->currentTask()); });
        QObject::connect(m.get(), &AutoRefreshManager::isRefreshingChanged, m.get(),
            [this, raw = m.get()] { refreshing.append(raw->isRefreshing()); });
        return m;
    }

    // Every call gets a fresh UUID, so two playlists built with the same arguments still differ.
    Playlist xtream(const QString &name, const QString &username) const
    {
        return Playlist { QUuid::createUuid(), name, panel.baseUrl(), username, panel.password(), true, now,
            PlaylistType::xtreamCodes, std::nullopt };
    }

    // Reads the settings, changes one field and saves them back, so every other setting keeps its
    // value.
    void setInterval(Interval interval)
    {
        AppSettings s = store.loadSettings();
        s.autoRefreshInterval = interval;
        store.saveSettings(s);
    }

    // Cache metadata for `scope`, written `age` seconds before now.
    void metadataAged(const QString &scope, qint64 age)
    {
        const QDateTime real = now;
        now = real.addSecs(-age);
        store.updateCacheMetadata(scope, 1, 1, 1);
        now = real;
    }

    bool finished()
    {
        return waitUntil([&] { return !manager->isRefreshing(); }, 10000);
    }

    // Counts only the three item lists, not the category lists. The due tests use it to tell
    // whether a refresh started.
    int itemRequests() const
    {
        return panel.requestCount(u"get_live_streams"_s) + panel.requestCount(u"get_vod_streams"_s)
            + panel.requestCount(u"get_series"_s);
    }
    int allRequests() const { return panel.requests().size(); }

    // Each playlist has a cache folder named after its storage scope key.
    QString folderOf(const Playlist &p) const
    {
        return store.cacheRootDirectory() + u'/'
            + StorageService::cacheFolderName(StorageService::storageScopeKey(p));
    }
    bool saved(const Playlist &p, const char *file) const
    {
        return QFileInfo::exists(folderOf(p) + u'/' + QLatin1String(file));
    }
};

} // namespace

// A launch check with no active playlist still marks the check as done. The second call therefore
// does nothing, even though a playlist is now active.
TEST_F(AutoRefreshManagerTest, LaunchCheckRunsOncePerProcessAndOnlyWhenDue)
{
    // No active playlist: nothing, and nothing later in the same run.
    manager->refreshOnLaunchIfNeeded();
    EXPECT_TRUE(manager->hasRunOnLaunch());
    store.setCurrentPlaylist(playlist);
    manager->refreshOnLaunchIfNeeded();
    EXPECT_FALSE(manager->isRefreshing());
    EXPECT_EQ(allRequests(), 0);

    // "manual": nothing, and never again in the same run.
    manager = makeManager();
    setInterval(Interval::manual);
    manager->refreshOnLaunchIfNeeded();
    // Changing the interval after a manual check makes no difference, because the check has
    // already run.
    setInterval(Interval::oneHour);
    manager->refreshOnLaunchIfNeeded();
    EXPECT_EQ(allRequests(), 0);

    // Not due (metadata of this playlist, 59 min 59 s old): nothing, and a
    // second check does nothing even after it became due.
    manager = makeManager();
    // The interval is still oneHour from above, and metadata 3599 s old is one second short of
    // due.
    metadataAged(StorageService::storageScopeKey(playlist), 3599);
    manager->refreshOnLaunchIfNeeded();
    now = now.addSecs(10);
    manager->refreshOnLaunchIfNeeded();
    EXPECT_EQ(allRequests(), 0);
}

// Each case stores its interval, prepares the cache, builds a fresh manager so the launch check
// can run again, and then checks whether any item request followed. Each prepare step overwrites
// whatever the previous case's refresh saved.
TEST_F(AutoRefreshManagerTest, DueRules)
{
    store.setCurrentPlaylist(playlist);
    const QString scope = StorageService::storageScopeKey(playlist);
    struct Case
    {
        const char *what;
        Interval interval;
        std::function<void()> prepare;
        bool due;
    };
    // At exactly one interval of age the cache is due. One second younger is not. Metadata written
    // under another scope counts as none at all.
    const Case cases[] = {
        { "no metadata", Interval::sixHours, [&] { QDir(folderOf(playlist)).removeRecursively(); }, true },
        { "metadata of another scope, fresh", Interval::twentyFourHours,
            [&] { metadataAged(u"other_scope"_s, 0); }, true },
        { "exactly one interval old (1h)", Interval::oneHour, [&] { metadataAged(scope, 3600); }, true },
        { "one second younger (1h)", Interval::oneHour, [&] { metadataAged(scope, 3599); }, false },
        { "exactly 3h", Interval::threeHours, [&] { metadataAged(scope, 10800); }, true },
        { "just under 6h", Interval::sixHours, [&] { metadataAged(scope, 21599); }, false },
        { "exactly 12h", Interval::twelveHours, [&] { metadataAged(scope, 43200); }, true },
        { "exactly 24h", Interval::twentyFourHours, [&] { metadataAged(scope, 86400); }, true },
        { "manual, never refreshed", Interval::manual, [&] { QDir(folderOf(playlist)).removeRecursively(); },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setInterval(c.interval);
        c.prepare();
        manager = makeManager();
        const int before = itemRequests();
        manager->refreshOnLaunchIfNeeded();
        ASSERT_TRUE(finished());
        EXPECT_EQ(itemRequests() > before, c.due);
    }
}

// The client is first filled with other credentials, so the test shows that the refresh puts the
// playlist's own account into it.
TEST_F(AutoRefreshManagerTest, ThreeStagesSaveEachKindWithTheOverlayTexts)
{
    store.setCurrentPlaylist(playlist);
    api->configure(u"http://elsewhere.invalid"_s, u"x"_s, u"y"_s);
    manager->refreshOnLaunchIfNeeded();
    EXPECT_TRUE(manager->isRefreshing()); // at once, before any answer
    ASSERT_TRUE(finished());

    // Three stages, then an empty text once the refresh ends.
    EXPECT_EQ(tasks, (QStringList { kChannels, kMovies, kSeries, QString() }));
    // isRefreshing changes exactly twice: on at the start, off at the end.
    EXPECT_EQ(refreshing, (QList<bool> { true, false }));
    EXPECT_TRUE(manager->currentTask().isEmpty());
    // The playlist's credentials went into the shared client.
    EXPECT_EQ(api->baseURL(), playlist.serverURL);
    EXPECT_EQ(api->username(), playlist.username);

    const auto live = store.loadCachedLiveData();
    const auto movies = store.loadCachedMovieData();
    const auto series = store.loadCachedSeriesData();
    ASSERT_TRUE(live && movies && series);
    EXPECT_FALSE(live->channels.isEmpty());
    EXPECT_FALSE(live->categories.isEmpty());
    EXPECT_FALSE(movies->movies.isEmpty());
    EXPECT_FALSE(series->series.isEmpty());
    const auto metadata = store.loadCacheMetadata();
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->playlistId, StorageService::storageScopeKey(playlist));
    // One request at a time, items before their categories.
    QStringList actions;
    for (const FakeRequest &r : panel.requests())
        actions.append(r.query.queryItemValue(u"action"_s));
    EXPECT_EQ(actions,
        (QStringList { u"get_live_streams"_s, u"get_live_categories"_s, u"get_vod_streams"_s,
            u"get_vod_categories"_s, u"get_series"_s, u"get_series_categories"_s }));
}

// Item lists that fail skip their category request and save nothing for that kind. Failing
// categories still discard the items already downloaded. All three stages run anyway.
TEST_F(AutoRefreshManagerTest, AFailedStageIsSkippedAndTheNextRuns)
{
    store.setCurrentPlaylist(playlist);
    panel.setMode(u"get_live_streams"_s, Mode::Status500);
    panel.setMode(u"get_series_categories"_s, Mode::MalformedJson);
    manager->refreshNow();
    ASSERT_TRUE(finished());
    EXPECT_EQ(tasks, (QStringList { kChannels, kMovies, kSeries, QString() }));
    EXPECT_EQ(panel.requestCount(u"get_live_categories"_s), 0);
    EXPECT_FALSE(saved(playlist, "channels.json"));
    EXPECT_TRUE(saved(playlist, "movies.json"));
    EXPECT_TRUE(saved(playlist, "movie_categories.json"));
    // Series downloaded but their categories failed: nothing of that kind.
    EXPECT_GT(panel.requestCount(u"get_series"_s), 0);
    EXPECT_FALSE(saved(playlist, "series.json"));
}

// The first refresh fills the cache. After that, every answer below is a valid JSON array that
// holds no records that decode, and the cached counts must stay the same.
TEST_F(AutoRefreshManagerTest, AListOfWhichNothingDecodesKeepsTheCachedCatalogue)
{
    store.setCurrentPlaylist(playlist);
    manager->refreshNow();
    ASSERT_TRUE(finished());
    const auto cachedChannels = [&] {
        const auto live = store.loadCachedLiveData();
        return live ? live->channels.size() : 0;
    };
    const auto cachedFilms = [&] {
        const auto films = store.loadCachedMovieData();
        return films ? films->movies.size() : 0;
    };
    const qsizetype channels = cachedChannels();
    const qsizetype films = cachedFilms();
    ASSERT_GT(channels, 0);
    ASSERT_GT(films, 0);
    // Panels in trouble answer with a list, but of no catalogue records.
    struct Answer
    {
        QByteArray channels;
        QByteArray films;
    };
    const Answer answers[] = {
        { "[1,2]", "[1,2]" },
        { R"(["error"])", R"(["error"])" },
        { "[{},{}]", "[null]" }, // objects that name no stream are no channels
    };
    for (const Answer &answer : answers) {
        panel.setAnswer(u"get_live_streams"_s, answer.channels);
        panel.setAnswer(u"get_vod_streams"_s, answer.films);
        manager->refreshNow();
        ASSERT_TRUE(finished());
        EXPECT_EQ(cachedChannels(), channels) << answer.channels.toStdString();
        EXPECT_EQ(cachedFilms(), films) << answer.films.toStdString();
    }
}

// Actions are gathered into a set, so an action that was tried again still counts once. No
// category list is ever asked for.
TEST_F(AutoRefreshManagerTest, WhenEveryRequestFailsOnlyTheItemsAreAskedAndNothingIsSaved)
{
    store.setCurrentPlaylist(playlist);
    panel.setMode(QString::fromLatin1(FakeXtreamPanel::AllActions), Mode::Status503);
    manager->refreshNow();
    ASSERT_TRUE(finished());
    QSet<QString> actions;
    for (const FakeRequest &r : panel.requests())
        actions.insert(r.query.queryItemValue(u"action"_s));
    EXPECT_EQ(actions, (QSet<QString> { u"get_live_streams"_s, u"get_vod_streams"_s, u"get_series"_s }));
    EXPECT_FALSE(QDir(folderOf(playlist)).exists(u"channels.json"_s));
    EXPECT_FALSE(store.loadCacheMetadata().has_value());
    EXPECT_FALSE(manager->isRefreshing());
    EXPECT_TRUE(manager->currentTask().isEmpty());
}

// A slow live list keeps the first refresh running. The second refreshNow and the direct
// performRefresh both return without starting another refresh.
TEST_F(AutoRefreshManagerTest, RefreshNowWhileRunningChangesNothing)
{
    manager->refreshNow(); // no active playlist: nothing
    EXPECT_FALSE(manager->isRefreshing());
    EXPECT_EQ(allRequests(), 0);

    store.setCurrentPlaylist(playlist);
    panel.setSlowDelayMs(200);
    panel.setMode(u"get_live_streams"_s, Mode::Slow);
    manager->refreshNow();
    ASSERT_TRUE(manager->isRefreshing());
    manager->refreshNow();
    QCoro::waitFor(manager->performRefresh(playlist)); // returns at once
    EXPECT_TRUE(manager->isRefreshing());
    ASSERT_TRUE(finished());
    EXPECT_EQ(panel.requestCount(u"get_live_streams"_s), 1);
    EXPECT_EQ(tasks.count(kChannels), 1);
}

// An M3U playlist starts no Xtream requests and leaves the account in the client untouched.
TEST_F(AutoRefreshManagerTest, M3UPlaylistsAreNotSentDownTheXtreamRoad)
{
    Playlist m3u { QUuid::createUuid(), u"List"_s, QString(), QString(), QString(), true, now,
        PlaylistType::m3u, u"http://lists.example.com/get.php"_s };
    store.setCurrentPlaylist(m3u);
    api->configure(panel.baseUrl(), panel.username(), panel.password());
    manager->refreshOnLaunchIfNeeded();
    EXPECT_FALSE(manager->isRefreshing());
    EXPECT_EQ(allRequests(), 0);
    // The account another screen put into the client stays there.
    EXPECT_EQ(api->baseURL(), panel.baseUrl());
}

// The switch happens while the slow film list is in flight. Only setting the same playlist again
// keeps the results. Switching away and back drops them, even though the same playlist is active
// at the end.
TEST_F(AutoRefreshManagerTest, APlaylistSwitchDuringTheRefreshDropsItsResults)
{
    const Playlist other = xtream(u"B"_s, u"someone-else"_s);
    struct Case
    {
        const char *what;
        std::function<void()> duringFilms;
        bool filmsSaved;
    };
    const Case cases[] = {
        { "switched to another playlist", [&] { store.setCurrentPlaylist(other); }, false },
        { "switched away and back",
            [&] {
                store.setCurrentPlaylist(other);
                store.setCurrentPlaylist(playlist);
            },
            false },
        { "another account written into the client",
            [&] { api->configure(panel.baseUrl(), u"someone-else"_s, u"p"_s); }, false },
        { "the same playlist set again (a reload)", [&] { store.setCurrentPlaylist(playlist); }, true },
    };
    // Every case starts clean: no cache, no requests logged and no recorded tasks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(store.cacheRootDirectory()).removeRecursively();
        panel.server().clearRequests();
        tasks.clear();
        store.setCurrentPlaylist(playlist);
        panel.setSlowDelayMs(300);
        panel.setMode(u"get_vod_streams"_s, Mode::Slow);
        manager->refreshNow();
        // Waiting until the film request has been sent puts the switch inside the films stage.
        ASSERT_TRUE(waitUntil([&] { return panel.requestCount(u"get_vod_streams"_s) == 1; }));
        c.duringFilms();
        ASSERT_TRUE(finished());
        panel.setMode(u"get_vod_streams"_s, Mode::Normal);

        // The live catalogue, saved before the switch, is the playlist's own.
        EXPECT_TRUE(saved(playlist, "channels.json"));
        EXPECT_EQ(saved(playlist, "movies.json"), c.filmsSaved);
        EXPECT_EQ(saved(playlist, "series.json"), c.filmsSaved);
        // Nothing of it lands in the other playlist's folder.
        EXPECT_FALSE(saved(other, "movies.json"));
        EXPECT_FALSE(saved(other, "channels.json"));
        // A dropped refresh ends: the series are not even asked for.
        EXPECT_EQ(panel.requestCount(u"get_series"_s) > 0, c.filmsSaved);
        EXPECT_FALSE(manager->isRefreshing());
        EXPECT_TRUE(manager->currentTask().isEmpty());
    }
}
