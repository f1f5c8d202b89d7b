/*
 * Tests the catalogue cache of StorageService through the StoreTest fixture, whose store, prefs,
 * clock value now and language the tests drive. Channels, films and series are saved with their
 * categories as JSON files in the current playlist's cache directory, beside one metadata file
 * holding each kind's count and the time of the last save. The tests cover validity and
 * auto-refresh against the interval, age text in two languages, and migration of older values kept
 * in preferences. They also cover scoping by playlist, index rebuilds in the background, clearing,
 * and the TMDB id map. RecordingRebuilder uses semaphores to hold rebuilds, so a test can show a
 * save returns without waiting for them.
 */
#include "StorageTestSupport.h"
#include "shared/services/LocalizationManager.h"

#include "shared/model/JsonWriter.h"
#include "shared/model/ZumliError.h"

#include <QSemaphore>
#include <QThread>

#include <functional>
#include <limits>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Records the rebuilds it is asked for; each call can be held until the
// test lets it go.
class RecordingRebuilder : public IndexRebuilder
{
public:
    // Each rebuild only records its kind, the index file name and the item ids, for example
    // "channels channel_index.sqlite a,b".
    void rebuildChannels(const QString &file, const QList<Channel> &channels) override
    {
        record(u"channels"_s, file, ids(channels));
    }
    void rebuildMovies(const QString &file, const QList<Movie> &movies) override
    {
        record(u"movies"_s, file, ids(movies));
    }
    void rebuildSeries(const QString &file, const QList<Series> &series) override
    {
        record(u"series"_s, file, ids(series));
    }

    // Returns a copy taken under the mutex, because rebuilds append from background threads while
    // the test thread reads.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    // started gains one permit as each rebuild begins; release supplies the permits that held
    // rebuilds wait for.
    QSemaphore started;
    QSemaphore release;
    // Set before the rebuilder is given to the store and not changed after, so they are read
    // without the lock.
    bool hold = false;
    bool fail = false;

private:
    void record(const QString &kind, const QString &file, const QStringList &items)
    {
        // Signalled before the wait, so the test can see a rebuild has begun while it is still
        // held and unrecorded.
        started.release();
        // Bounded, so that a save that waited for its rebuild shows as a
        // failure rather than a hang.
        if (hold)
            release.tryAcquire(1, 5000);
        {
            QMutexLocker lock(&m_mutex);
            m_calls.append(kind + u' ' + QFileInfo(file).fileName() + u' ' + items.join(u','));
        }
        // The throw comes after recording, so a failed rebuild still shows in calls().
        if (fail)
            throw ZumliError(u"Kanal index'i açılamadı"_s);
    }

    mutable QMutex m_mutex;
    QStringList m_calls;
};

class CatalogueCacheTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // A playlist must be current before cacheDirectory is read; the optional it returns is
        // dereferenced without a check.
        StoreTest::SetUp();
        playlist = xtream(u"http://host:8080"_s, u"user"_s, u"pw"_s);
        store->setCurrentPlaylist(playlist);
        directory = *store->cacheDirectory();
    }

    QJsonObject metadataFile() const
    {
        return QJsonDocument::fromJson(readFile(directory + u"/cache_metadata.json"_s)).object();
    }

    // Writes the metadata file directly, bypassing any save, with the given scope, time and
    // channel count and zero films and series.
    void writeMetadata(const QString &scope, const QDateTime &timestamp, qint64 channels = 1)
    {
        CacheMetadata metadata { scope, timestamp, channels, 0, 0 };
        writeFile(directory + u"/cache_metadata.json"_s, QJsonDocument(metadata.toJson()).toJson());
    }

    void setInterval(const QString &raw)
    {
        AppSettings settings;
        // Dereferenced without a check, so raw must be a valid interval such as "6h", "1h", "24h"
        // or "manual".
        settings.autoRefreshInterval = *fromRaw<AppSettings::AutoRefreshInterval>(raw);
        store->saveSettings(settings);
    }

    Playlist playlist;
    QString directory;
};

TEST_F(CatalogueCacheTest, ASavedCatalogueLoadsBackWithItsMetadata)
{
    QList<Channel> channels;
    // 800 channels over 30 categories by i % 30, so channel 799 falls in c19 (799 % 30 = 19).
    for (int i = 0; i < 800; ++i) {
        Channel c = channel(u"ch%1"_s.arg(i), i, u"Kanal %1"_s.arg(i));
        c.categoryId = u"c%1"_s.arg(i % 30);
        channels.append(c);
    }
    QList<Category> categories;
    for (int i = 0; i < 30; ++i)
        categories.append(category(u"c%1"_s.arg(i)));

    store->saveLiveData(channels, categories, playlist, false);
    EXPECT_TRUE(QFileInfo::exists(directory + u"/channels.json"_s));
    EXPECT_TRUE(QFileInfo::exists(directory + u"/live_categories.json"_s));
    QJsonObject metadata = metadataFile();
    // The scope key expected here is the server address, an underscore and the user name.
    EXPECT_EQ(metadata.value(u"playlistId"_s), u"http://host:8080_user"_s);
    EXPECT_EQ(metadata.value(u"channelsCount"_s), 800);
    EXPECT_EQ(metadata.value(u"moviesCount"_s), 0);
    EXPECT_EQ(metadata.value(u"seriesCount"_s), 0);
    // The timestamp is the fixture's clock, written as UTC in ISO form.
    EXPECT_EQ(metadata.value(u"timestamp"_s), u"2026-03-01T12:00:00Z"_s);

    const auto live = store->loadCachedLiveData();
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ(ids(live->channels), ids(channels));
    EXPECT_EQ(live->channels[799].name, u"Kanal 799"_s);
    EXPECT_EQ(live->channels[799].categoryId, u"c19"_s);
    EXPECT_EQ(live->channels[5].streamId, 5);
    EXPECT_EQ(ids(live->categories), ids(categories));
    EXPECT_EQ(ids(store->loadCachedLiveCategories().value()), ids(categories));

    // A later save of another kind keeps the channel count and moves the time.
    now = now.addSecs(90);
    // Saving films and then series updates their own counts and keeps the channel count of 800
    // from the earlier save.
    store->saveMovieData({ movie(u"m1"_s, 11), movie(u"m2"_s, 12) },
        { category(u"mc"_s, Category::CategoryType::movie) }, playlist, false);
    store->saveSeriesData({ series(u"s1"_s, 21) }, {}, playlist, false);
    metadata = metadataFile();
    EXPECT_EQ(metadata.value(u"channelsCount"_s), 800);
    EXPECT_EQ(metadata.value(u"moviesCount"_s), 2);
    EXPECT_EQ(metadata.value(u"seriesCount"_s), 1);
    EXPECT_EQ(metadata.value(u"timestamp"_s), u"2026-03-01T12:01:30Z"_s);
    EXPECT_EQ(ids(store->loadCachedMovieData().value().movies), (QStringList { u"m1"_s, u"m2"_s }));
    EXPECT_EQ(ids(store->loadCachedSeriesData().value().series), QStringList { u"s1"_s });
    const auto summary = store->cacheSummary();
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->channels, 800);
    EXPECT_EQ(summary->movies, 2);
    EXPECT_EQ(summary->series, 1);
    EXPECT_EQ(summary->lastUpdate, now);
}

// A large catalogue is written in slices on the thread pool: the file holds
// the bytes of the whole array written at once, records in list order; a
// record that cannot be written fails the whole list and the file saved
// before stays.
TEST_F(CatalogueCacheTest, ALargeCatalogueIsWrittenWholeAndInOrderOrNotAtAll)
{
    QList<Movie> films;
    for (int i = 0; i < 10000; ++i) {
        // Names with quotes, non-ASCII letters and a line break exercise escaping, and categoryIds
        // holds negative numbers.
        Movie film = movie(u"m%1"_s.arg(i), 100000 + i, u"Film \"%1\" Şahane\n"_s.arg(i));
        film.categoryId = u"c%1"_s.arg(i % 7);
        film.rating5based = i / 7.0;
        film.categoryIds = QList<qint64> { i, -i };
        films.append(film);
    }
    store->saveMovieData(films, {}, playlist, false);
    const QByteArray written = readFile(directory + u"/movies.json"_s);
    // The sliced write must be byte-equal to encoding the whole array at once in compact form:
    // same order, same separators.
    EXPECT_EQ(written, QJsonDocument(JsonWriter::encodeArray(films)).toJson(QJsonDocument::Compact));
    EXPECT_EQ(ids(store->loadCachedMovieData().value().movies), ids(films));

    // A broken record at the first, a middle and the last position. The test expects its NaN
    // rating to make the list unwritable, and the changed id would show if any part of the list
    // were written.
    for (const int bad : { 0, 5000, 9999 }) {
        QList<Movie> broken = films;
        broken[bad].id = u"broken"_s;
        broken[bad].rating5based = std::numeric_limits<double>::quiet_NaN();
        store->saveMovieData(broken, {}, playlist, false);
        // The file stays byte-identical to the last good save.
        EXPECT_EQ(readFile(directory + u"/movies.json"_s), written) << bad;
    }
}

TEST_F(CatalogueCacheTest, ConcurrentSavesOfDifferentKindsKeepEveryCount)
{
    // Three kinds saved at once in each of 15 rounds, each with a count unique to its kind and
    // round, so a lost update of the shared metadata would leave a stale count.
    for (int round = 1; round <= 15; ++round) {
        std::vector<std::thread> threads;
        threads.emplace_back(
            [&] { store->saveLiveData(QList<Channel>(round, channel(u"c"_s)), {}, playlist, false); });
        threads.emplace_back(
            [&] { store->saveMovieData(QList<Movie>(round + 100, movie(u"m"_s, 1)), {}, playlist, false); });
        threads.emplace_back([&] {
            store->saveSeriesData(QList<Series>(round + 200, series(u"s"_s, 1)), {}, playlist, false);
        });
        for (auto &thread : threads)
            thread.join();
        const auto metadata = store->loadCacheMetadata();
        ASSERT_TRUE(metadata.has_value());
        EXPECT_EQ(metadata->channelsCount, round) << "round " << round;
        EXPECT_EQ(metadata->moviesCount, round + 100) << "round " << round;
        EXPECT_EQ(metadata->seriesCount, round + 200) << "round " << round;
    }
}

TEST_F(CatalogueCacheTest, ValidityAndRefreshFollowTheIntervalToTheSecond)
{
    const QString scope = StorageService::storageScopeKey(playlist);
    struct Case
    {
        const char *name;
        const char *interval;
        std::optional<qint64> age; // none: no metadata
        bool foreign;
        bool valid;
        bool due;
    };
    // At 21599 s (6 h less one second) the cache is still valid, and at exactly 21600 s it is
    // expired and due. Manual never makes a refresh due. Missing metadata, or metadata with
    // another scope, is never valid, and it is due only under a timed interval.
    const Case cases[] = {
        { "6h, one second short", "6h", 21599, false, true, false },
        { "6h, exactly", "6h", 21600, false, false, true },
        { "1h, fresh", "1h", 10, false, true, false },
        { "24h, a day and a second", "24h", 86401, false, false, true },
        { "manual, a year old", "manual", 365LL * 86400, false, true, false },
        { "6h, no metadata", "6h", std::nullopt, false, false, true },
        { "manual, no metadata", "manual", std::nullopt, false, false, false },
        { "6h, other playlist's metadata", "6h", 10, true, false, true },
        { "manual, other playlist's metadata", "manual", 10, true, false, false },
    };
    for (const Case &c : cases) {
        setInterval(QString::fromLatin1(c.interval));
        // Removed every case so one case's metadata cannot carry into the next.
        QFile::remove(directory + u"/cache_metadata.json"_s);
        if (c.age)
            writeMetadata(c.foreign ? u"m3u_OTHER"_s : scope, now.addSecs(-*c.age));
        EXPECT_EQ(store->isCacheValid(playlist), c.valid) << c.name;
        EXPECT_EQ(store->shouldAutoRefresh(playlist), c.due) << c.name;
    }
}

TEST_F(CatalogueCacheTest, AgeTextsInBothLanguages)
{
    struct Case
    {
        qint64 age;
        const char *turkish;
        const char *english;
    };
    // Ages under 60 s, and negative ones from a timestamp ahead of the clock, read as just now;
    // under an hour the text gives minutes; from an hour on, hours and minutes, with zero minutes
    // still shown.
    const Case cases[] = {
        { 30, "Az önce", "Just now" },
        { 5 * 60 + 10, "5 dakika önce", "5 min ago" },
        { 2 * 3600 + 3 * 60, "2 saat 3 dakika önce", "2h 3m ago" },
        { 2 * 3600, "2 saat 0 dakika önce", "2h 0m ago" },
        { -60, "Az önce", "Just now" },
        { 59, "Az önce", "Just now" },
        { 3599, "59 dakika önce", "59 min ago" },
    };
    // With no metadata written yet there is no age text.
    EXPECT_FALSE(store->cacheAgeDescription().has_value());
    for (const Case &c : cases) {
        writeMetadata(StorageService::storageScopeKey(playlist), now.addSecs(-c.age));
        // The language changes between two calls on the same metadata, so the wording is chosen at
        // each call.
        language = AppLanguage::turkish;
        EXPECT_EQ(store->cacheAgeDescription(), QString::fromUtf8(c.turkish)) << c.age;
        language = AppLanguage::english;
        EXPECT_EQ(store->cacheAgeDescription(), QString::fromUtf8(c.english)) << c.age;
    }
}

// A store made without a language source words the age in the language
// the interface keeps in the same preferences, read at each call.
TEST_F(CatalogueCacheTest, WithoutALanguageSourceTheAgeFollowsTheStoredInterfaceLanguage)
{
    // Built without a language source; the clock lambda returns the fixture's current now. The age
    // is 2 h 5 min (7500 s).
    StorageService plain(prefs, keychain, dirs.data(), [this] { return now; });
    writeMetadata(StorageService::storageScopeKey(playlist), now.addSecs(-(2 * 3600 + 5 * 60)));
    prefs.setString(QString::fromLatin1(LocalizationManager::languageKey), u"en"_s);
    EXPECT_EQ(plain.cacheAgeDescription(), u"2h 5m ago"_s);
    prefs.setString(QString::fromLatin1(LocalizationManager::languageKey), u"tr"_s);
    EXPECT_EQ(plain.cacheAgeDescription(), u"2 saat 5 dakika önce"_s);
    prefs.setString(QString::fromLatin1(LocalizationManager::languageKey), u"en"_s);
    EXPECT_EQ(plain.cacheAgeDescription(), u"2h 5m ago"_s) << "a later change of language is followed";

    // Nothing (or nothing valid) stored: the language the interface starts in.
    const bool startsInTurkish = LocalizationManager::defaultLanguage(LocalizationManager::systemPreferredLanguages())
        == AppLanguage::turkish;
    // An unknown code ("xx") and an absent key both fall back to that starting language.
    for (const QString &stored : { u"xx"_s, QString() }) {
        if (stored.isEmpty())
            prefs.remove(QString::fromLatin1(LocalizationManager::languageKey));
        else
            prefs.setString(QString::fromLatin1(LocalizationManager::languageKey), stored);
        EXPECT_EQ(plain.cacheAgeDescription(), startsInTurkish ? u"2 saat 5 dakika önce"_s : u"2h 5m ago"_s)
            << stored.toStdString();
    }
}

TEST_F(CatalogueCacheTest, PreFileValuesAreReadOnceIntoFilesAndRemoved)
{
    const QJsonArray categories { category(u"7"_s).toJson() };
    // Values as kept in preferences before files existed: live categories, and the metadata under
    // cacheTimestamp.
    prefs.setData(u"cachedLiveCategories"_s, QJsonDocument(categories).toJson());
    const CacheMetadata metadata { StorageService::storageScopeKey(playlist), now.addSecs(-60), 3, 4, 5 };
    prefs.setData(u"cacheTimestamp"_s, QJsonDocument(metadata.toJson()).toJson());

    // The first load reads the preference, writes it to its file and removes the key; the metadata
    // moves across with its series count of 5.
    EXPECT_EQ(ids(store->loadCachedLiveCategories().value()), QStringList { u"7"_s });
    EXPECT_FALSE(prefs.contains(u"cachedLiveCategories"_s));
    EXPECT_FALSE(prefs.contains(u"cacheTimestamp"_s));
    EXPECT_TRUE(QFileInfo::exists(directory + u"/live_categories.json"_s));
    EXPECT_EQ(metadataFile().value(u"seriesCount"_s), 5);
    EXPECT_EQ(ids(store->loadCachedLiveCategories().value()), QStringList { u"7"_s }); // from the file now

    // Items without categories give nothing.
    writeFile(
        directory + u"/channels.json"_s, QJsonDocument(QJsonArray { channel(u"1"_s).toJson() }).toJson());
    // Channels without their categories file are not a catalogue, so the load gives nothing.
    QFile::remove(directory + u"/live_categories.json"_s);
    EXPECT_FALSE(store->loadCachedLiveData().has_value());

    // A pre-file value that does not decode stays where it is.
    prefs.setData(u"cachedMovies"_s, "[{\"id\":1}]");
    EXPECT_FALSE(store->loadCachedMovieData().has_value());
    EXPECT_TRUE(prefs.contains(u"cachedMovies"_s));
}

TEST_F(CatalogueCacheTest, AnotherPlaylistsCatalogueIsNeitherReadNorOverwritten)
{
    store->saveLiveData({ channel(u"a1"_s) }, { category(u"ca"_s) }, playlist, false);
    const QByteArray channelsBefore = readFile(directory + u"/channels.json"_s);
    const QByteArray metadataBefore = readFile(directory + u"/cache_metadata.json"_s);

    // A new playlist's channels handed over while this one is active.
    const Playlist other = m3u(u"http://other"_s);
    // A save for a playlist other than the current one changes neither the files nor the metadata
    // and creates no folder for that playlist.
    store->saveLiveData({ channel(u"b1"_s), channel(u"b2"_s) }, { category(u"cb"_s) }, other, true);
    EXPECT_EQ(readFile(directory + u"/channels.json"_s), channelsBefore);
    EXPECT_EQ(readFile(directory + u"/cache_metadata.json"_s), metadataBefore);
    EXPECT_EQ(ids(store->loadCachedLiveData().value().channels), QStringList { u"a1"_s });
    EXPECT_FALSE(QFileInfo::exists(
        cacheRoot() + u'/' + StorageService::cacheFolderName(StorageService::storageScopeKey(other))));

    // Metadata written for another scope hides the files.
    writeMetadata(u"m3u_OTHER"_s, now);
    EXPECT_FALSE(store->loadCachedLiveData().has_value());
    EXPECT_FALSE(store->loadCachedLiveCategories().has_value());
    EXPECT_FALSE(store->loadCachedMovieData().has_value());

    // With no playlist active nothing is written anywhere.
    store->setCurrentPlaylist(std::nullopt);
    // The root is removed first so the check below shows that the save wrote nothing at all.
    QDir(cacheRoot()).removeRecursively();
    store->saveLiveData({ channel(u"c1"_s) }, {}, other, true);
    EXPECT_FALSE(QFileInfo::exists(cacheRoot()));
}

TEST_F(CatalogueCacheTest, TheIndexRebuildRunsInTheBackgroundAndIsNotAwaited)
{
    auto rebuilder = std::make_shared<RecordingRebuilder>();
    // Every rebuild now waits up to 5 s for a release permit before recording.
    rebuilder->hold = true;
    store->setIndexRebuilder(rebuilder);

    // The final true asks for an index rebuild; the film save below passes false and so adds no
    // rebuild.
    store->saveLiveData({ channel(u"a"_s), channel(u"b"_s) }, {}, playlist, true);
    // The save has returned while the rebuild is still held.
    ASSERT_TRUE(rebuilder->started.tryAcquire(1, 5000));
    EXPECT_TRUE(rebuilder->calls().isEmpty());

    // Saves made meanwhile: the one not started yet is replaced by the newest.
    store->saveLiveData({ channel(u"c"_s) }, {}, playlist, true);
    store->saveLiveData({ channel(u"d"_s), channel(u"e"_s) }, {}, playlist, true);
    store->saveMovieData({ movie(u"m"_s, 1) }, {}, playlist, false);
    store->saveSeriesData({ series(u"s"_s, 1) }, {}, playlist, true);
    // Ten permits, more than the held rebuilds need, so none waits out its 5 s timeout.
    rebuilder->release.release(10);
    ASSERT_TRUE(store->waitForIndexRebuilds(5000));

    QStringList calls = rebuilder->calls();
    // Sorted because rebuilds of different kinds may finish in any order.
    calls.sort();
    EXPECT_EQ(calls,
        (QStringList { u"channels channel_index.sqlite a,b"_s, u"channels channel_index.sqlite d,e"_s,
            u"series series_index.sqlite s"_s }));
    EXPECT_EQ(*store->channelIndexURL(), directory + u"/channel_index.sqlite"_s);
}

TEST_F(CatalogueCacheTest, AFailedOrMissingRebuilderChangesNothingForTheCaller)
{
    // Without a rebuilder nothing is rebuilt and nothing claims it was.
    store->saveLiveData({ channel(u"a"_s) }, {}, playlist, true);
    EXPECT_TRUE(store->waitForIndexRebuilds(5000));
    EXPECT_FALSE(QFileInfo::exists(directory + u"/channel_index.sqlite"_s));

    auto rebuilder = std::make_shared<RecordingRebuilder>();
    rebuilder->fail = true;
    store->setIndexRebuilder(rebuilder);
    // This rebuild throws after recording, yet the save returns normally and the wait below still
    // reports success.
    store->saveLiveData({ channel(u"a"_s) }, {}, playlist, true);
    ASSERT_TRUE(store->waitForIndexRebuilds(5000));
    EXPECT_EQ(rebuilder->calls(), QStringList { u"channels channel_index.sqlite a"_s });
    // false asks for no rebuild, so the count stays at one; the data itself is saved despite the
    // earlier failed rebuild.
    store->saveLiveData({ channel(u"b"_s) }, {}, playlist, false);
    ASSERT_TRUE(store->waitForIndexRebuilds(5000));
    EXPECT_EQ(rebuilder->calls().size(), 1);
    EXPECT_EQ(ids(store->loadCachedLiveData().value().channels), QStringList { u"b"_s });
}

TEST_F(CatalogueCacheTest, ClearingRemovesTheDirectoryAndPreFileKeysButNotTheTmdbMap)
{
    store->saveLiveData({ channel(u"a"_s) }, {}, playlist, false);
    writeFile(directory + u"/channel_index.sqlite"_s, "db");
    writeFile(directory + u"/movie_index.sqlite"_s, "db");
    writeFile(directory + u"/series_index.sqlite"_s, "db");
    const QStringList legacyKeys { u"cachedChannels"_s, u"cachedMovies"_s, u"cachedSeries"_s,
        u"cachedLiveCategories"_s, u"cachedMovieCategories"_s, u"cachedSeriesCategories"_s,
        u"cacheTimestamp"_s };
    for (const QString &key : legacyKeys)
        prefs.setData(key, "[]");
    // Arguments are the TMDB id first, then the stream id: 603 for stream 42.
    store->setTmdbIdForMovie(603, 42);

    store->clearAllCaches();
    EXPECT_FALSE(QFileInfo::exists(directory));
    for (const QString &key : legacyKeys)
        EXPECT_FALSE(prefs.contains(key)) << key.toStdString();
    // The TMDB map survives clearing, while the cache directory and every pre-file key are gone.
    EXPECT_EQ(store->tmdbIdForMovie(42), 603);
    EXPECT_FALSE(store->loadCachedLiveData().has_value());
}

// Films and series keep their TMDB ids under one rule.
struct TmdbKindCase
{
    // The kind's prefix in the stored map key, also used as the trace label.
    const char *prefix;
    std::function<std::optional<qint64>(StorageService &, qint64)> get;
    std::function<void(StorageService &, qint64, qint64)> set;
    std::function<void(StorageService &, qint64)> remove;
};

// Both kinds go through one table, so the same rules are checked for each.
const TmdbKindCase kTmdbKinds[] = {
    { "movie:", [](StorageService &s, qint64 id) { return s.tmdbIdForMovie(id); },
        [](StorageService &s, qint64 tmdb, qint64 id) { s.setTmdbIdForMovie(tmdb, id); },
        [](StorageService &s, qint64 id) { s.removeTmdbIdForMovie(id); } },
    { "series:", [](StorageService &s, qint64 id) { return s.tmdbIdForSeries(id); },
        [](StorageService &s, qint64 tmdb, qint64 id) { s.setTmdbIdForSeries(tmdb, id); },
        [](StorageService &s, qint64 id) { s.removeTmdbIdForSeries(id); } },
};

TEST_F(CatalogueCacheTest, TmdbIdsAreKeptPerKindAndItem)
{
    EXPECT_FALSE(store->tmdbIdForMovie(42).has_value());
    store->setTmdbIdForMovie(603, 42);
    store->setTmdbIdForSeries(1399, 42);
    EXPECT_EQ(store->tmdbIdForMovie(42), 603);
    EXPECT_EQ(store->tmdbIdForSeries(42), 1399);
    // Each entry is stored under "kind:streamId@scope", so a film and a series with the same
    // stream id do not collide.
    const QJsonObject map = stored(u"tmdbIdMapping_v1"_s).object();
    EXPECT_EQ(map.value(u"movie:42@"_s + StorageService::storageScopeKey(playlist)), 603);
    EXPECT_EQ(map.value(u"series:42@"_s + StorageService::storageScopeKey(playlist)), 1399);
    store->removeTmdbIdForMovie(42);
    EXPECT_FALSE(store->tmdbIdForMovie(42).has_value());
    // makeStore builds a new store on the same preferences, so this shows the value was persisted.
    EXPECT_EQ(makeStore()->tmdbIdForSeries(42), 1399);
    store->removeTmdbIdForSeries(42);
    EXPECT_FALSE(makeStore()->tmdbIdForSeries(42).has_value());
}

TEST_F(CatalogueCacheTest, TmdbIdsBelongToThePlaylistThatFoundThem)
{
    const Playlist other = m3u(u"http://lists.example/a.m3u"_s);
    for (const TmdbKindCase &kind : kTmdbKinds) {
        SCOPED_TRACE(kind.prefix);
        store->setCurrentPlaylist(playlist);
        // Stream id 42 of this provider and of an M3U list are different titles.
        kind.set(*store, 603, 42);
        store->setCurrentPlaylist(other);
        EXPECT_FALSE(kind.get(*store, 42).has_value());
        kind.set(*store, 550, 42);
        EXPECT_EQ(kind.get(*store, 42), 550);

        store->setCurrentPlaylist(playlist);
        EXPECT_EQ(kind.get(*store, 42), 603);
        EXPECT_EQ(kind.get(*makeStore(), 42), 603);
        kind.remove(*store, 42);
        store->setCurrentPlaylist(other);
        // The removal was made with this playlist current, so the other playlist's entry of 550
        // remains.
        EXPECT_EQ(kind.get(*store, 42), 550) << "removal reaches only the active playlist's entry";
    }
}

TEST_F(CatalogueCacheTest, AnUnscopedTmdbIdIsNotTakenForAnyPlaylist)
{
    // Keys without a scope suffix, as in an older form of the map, match no playlist.
    prefs.setData(u"tmdbIdMapping_v1"_s, R"({"movie:42":603,"series:7":1399})");
    EXPECT_FALSE(makeStore()->tmdbIdForMovie(42).has_value());
    EXPECT_FALSE(makeStore()->tmdbIdForSeries(7).has_value());
}

TEST_F(CatalogueCacheTest, WithoutAnActivePlaylistNoTmdbIdIsKept)
{
    for (const TmdbKindCase &kind : kTmdbKinds) {
        SCOPED_TRACE(kind.prefix);
        store->setCurrentPlaylist(std::nullopt);
        // With no playlist current the set is dropped: nothing is stored under the kind's key, and
        // nothing appears once a playlist is current again.
        kind.set(*store, 603, 42);
        EXPECT_FALSE(kind.get(*store, 42).has_value());
        EXPECT_FALSE(stored(u"tmdbIdMapping_v1"_s).object().contains(QLatin1String(kind.prefix) + u"42"_s));
        store->setCurrentPlaylist(playlist);
        EXPECT_FALSE(kind.get(*store, 42).has_value());
    }
}

} // namespace
