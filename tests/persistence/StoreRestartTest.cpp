/*
 * Checks that everything a StorageService writes survives a restart. A first store over a
 * file-backed preferences file and keychain saves playlists, favourites, history, positions,
 * category flags, a TMDB id, the EPG refresh time, settings, and cached live and movie data, then
 * is destroyed. A second store over the same files and data folder must read every value back.
 * Both stores share one fixed clock. The test ends by checking that no preference value contains
 * the playlist password.
 */
#include "StorageTestSupport.h"

#include "shared/platform/FileKeychain.h"
#include "shared/platform/FilePreferences.h"

using namespace Qt::StringLiterals;

namespace {

// A new store over the same preference file, keychain file and folders
// sees everything the earlier one saved.
TEST(StoreRestartTest, ANewStoreSeesEverythingSavedBefore)
{
    TestDirectories dirs;
    const QString preferencesFile = dirs.config() + u"/zumlitv/preferences.json"_s;
    const QString keychainFile = dirs.config() + u"/zumlitv/keychain.json"_s;
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0, 0), QTimeZone::utc());
    // Both stores share this single instant, so the cache summary's lastUpdate can be compared
    // with now exactly.
    auto clock = [now] { return now; };

    // "s3cret" is the string searched for in every preference value at the end.
    const Playlist account { QUuid::createUuid(), u"Home"_s, u"http://host:8080"_s, u"user"_s, u"s3cret"_s,
        true, now, PlaylistType::xtreamCodes, std::nullopt };
    const Playlist list { QUuid::createUuid(), u"List"_s, QString(), QString(), QString(), false, now,
        PlaylistType::m3u, u"http://example.com/a.m3u"_s };
    {
        // The block ends before the second store opens the files, so the first store, its keychain
        // and its preferences are all destroyed by then.
        FilePreferences prefs(preferencesFile);
        FileKeychain keychain(keychainFile);
        StorageService store(prefs, keychain, dirs.data(), clock);
        store.savePlaylists({ account, list });
        store.setCurrentPlaylist(account);
        store.addFavoriteChannel(channel(u"c1"_s, 1));
        store.addFavoriteMovie(movie(u"m1"_s, 11));
        store.addFavoriteSeries(series(u"s1"_s, 21));
        store.addToWatchHistory(historyItem(u"movie_11"_s, now));
        store.saveMoviePosition(movie(u"m1"_s, 11), 600, 5400);
        // Stored under series 21, season 1, episode 2; episodePosition(21, 1, 2) later reads back
        // 30.
        store.saveEpisodePosition(21, 1, 2, 30, std::nullopt);
        // Each category flag is keyed by a category id together with the second string, here "g".
        store.toggleCategoryFavorite(u"7"_s, u"g"_s);
        store.toggleCategoryHidden(u"8"_s, u"g"_s);
        store.toggleCategoryLocked(u"9"_s, u"g"_s);
        store.setTmdbIdForMovie(603, 11);
        store.markEPGRefreshed();
        AppSettings settings;
        settings.language = u"en"_s;
        settings.analyticsEnabled = false;
        store.saveSettings(settings);
        store.saveLiveData(
            { channel(u"c1"_s, 1), channel(u"c2"_s, 2) }, { category(u"7"_s) }, account, false);
        store.saveMovieData(
            { movie(u"m1"_s, 11) }, { category(u"mc"_s, Category::CategoryType::movie) }, account, false);
    }

    FilePreferences prefs(preferencesFile);
    FileKeychain keychain(keychainFile);
    StorageService store(prefs, keychain, dirs.data(), clock);
    ASSERT_TRUE(store.currentPlaylist().has_value());
    EXPECT_EQ(store.currentPlaylist()->id, account.id);
    // The password can only come from the keychain file, since the loop at the end shows that no
    // preference holds it.
    EXPECT_EQ(store.currentPlaylist()->password, u"s3cret"_s);
    const QList<Playlist> playlists = store.loadPlaylists();
    // The playlists come back in the order they were saved.
    EXPECT_EQ(ids(playlists), (QList<QUuid> { account.id, list.id }));
    EXPECT_EQ(playlists.value(0).password, u"s3cret"_s);
    EXPECT_EQ(playlists.value(1).m3uURL, u"http://example.com/a.m3u"_s);

    EXPECT_EQ(ids(store.getFavoriteChannels()), QStringList { u"c1"_s });
    EXPECT_EQ(ids(store.getFavoriteMovies()), QStringList { u"m1"_s });
    EXPECT_EQ(ids(store.getFavoriteSeries()), QStringList { u"s1"_s });
    EXPECT_EQ(ids(store.getWatchHistory()), QStringList { u"movie_11"_s });
    EXPECT_EQ(store.movieProgress(movie(u"m1"_s, 11)), std::make_pair(600.0, 5400.0));
    EXPECT_EQ(store.episodePosition(21, 1, 2), 30);
    EXPECT_TRUE(store.isCategoryFavorite(u"7"_s, u"g"_s));
    EXPECT_TRUE(store.isCategoryHidden(u"8"_s, u"g"_s));
    EXPECT_TRUE(store.isCategoryLocked(u"9"_s, u"g"_s));
    EXPECT_EQ(store.tmdbIdForMovie(11), 603);
    // markEPGRefreshed ran at the same instant the second store reads, so no refresh is due.
    EXPECT_FALSE(store.needsEPGRefresh());
    EXPECT_EQ(store.loadSettings().language, u"en"_s);
    EXPECT_FALSE(store.loadSettings().analyticsEnabled);

    EXPECT_TRUE(store.isCacheValid(account));
    EXPECT_EQ(ids(store.loadCachedLiveData().value().channels), (QStringList { u"c1"_s, u"c2"_s }));
    EXPECT_EQ(ids(store.loadCachedMovieCategories().value()), QStringList { u"mc"_s });
    const auto summary = store.cacheSummary();
    ASSERT_TRUE(summary.has_value());
    // This counts the two channels from saveLiveData and the one movie from saveMovieData.
    EXPECT_EQ(summary->channels, 2);
    EXPECT_EQ(summary->movies, 1);
    EXPECT_EQ(summary->lastUpdate, now);

    // No preference value holds the password.
    for (const QString &key : prefs.keys())
        EXPECT_FALSE(prefs.value(key).toString().contains(u"s3cret"_s)
            || prefs.data(key).value_or(QByteArray()).contains("s3cret"))
            << key.toStdString();
}

} // namespace
