/*
 * Tests the storage service's watch positions, category sets and programme-guide helpers against a
 * fixture store whose active playlist is set in SetUp. Positions are kept as one JSON object per
 * playlist, stored under the key that scoped builds. Each position is keyed by an item key such as
 * movie_<id> or episode_<series>_<season>_<episode>. Position tests cover key forms, non-finite
 * times, removal, a thirty-day prune, partial decoding and the need for an active playlist. Guide
 * tests check the one-hour refresh stamp and retention filtering by end time, while category tests
 * check favourite, hidden and locked sets per group. Deleting a playlist's data is checked to
 * clear its keys, keychain item, cache directory and in-memory copies, while other playlists'
 * values stay.
 */
#include "StorageTestSupport.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

class PositionsCategoriesGuideTest : public StoreTest
{
protected:
    // An active playlist is set first, since positions are neither saved nor read without one.
    void SetUp() override
    {
        StoreTest::SetUp();
        playlist = xtream(u"http://host"_s, u"user"_s, u"pw"_s);
        store->setCurrentPlaylist(playlist);
    }

    // Decodes the active playlist's stored positions object straight from the preferences.
    QJsonObject storedPositions() const { return stored(scoped(u"watchPositions"_s, playlist)).object(); }

    // Builds a guide entry that ends at endTimestamp and starts 1800 seconds earlier. The id
    // serves as the label that the retention checks compare.
    static EPGItem programme(const QString &id, double endTimestamp)
    {
        EPGItem item;
        item.id = id;
        item.endTimestamp = endTimestamp;
        item.startTimestamp = endTimestamp - 1800;
        return item;
    }

    Playlist playlist;
};

TEST_F(PositionsCategoriesGuideTest, PositionsAreKeptUnderTheItemsKey)
{
    struct Case
    {
        QString key;
        QString expected;
    };
    // A channel key uses the channel's numeric id when one is given, and otherwise its string id.
    const Case keys[] = {
        { StorageService::moviePositionKey(movie(u"m"_s, 1234)), u"movie_1234"_s },
        { StorageService::episodePositionKey(77, 2, 5), u"episode_77_2_5"_s },
        { StorageService::channelPositionKey(channel(u"c"_s, 42)), u"channel_42"_s },
        { StorageService::channelPositionKey(channel(u"bbc-one"_s)), u"channel_bbc-one"_s },
    };
    for (const Case &c : keys)
        EXPECT_EQ(c.key, c.expected);

    const Movie film = movie(u"m"_s, 1234);
    store->saveMoviePosition(film, 754.2, 5400);
    const QJsonObject record = storedPositions().value(u"movie_1234"_s).toObject();
    EXPECT_EQ(record.value(u"id"_s), u"movie_1234"_s);
    EXPECT_EQ(record.value(u"position"_s).toDouble(), 754.2);
    EXPECT_EQ(record.value(u"duration"_s).toDouble(), 5400);
    // The timestamp comes from the fixture clock now.
    EXPECT_EQ(record.value(u"updatedAt"_s), u"2026-03-01T12:00:00Z"_s);
    EXPECT_EQ(store->movieProgress(film), std::make_pair(754.2, 5400.0));

    // Without a duration: position only.
    store->saveEpisodePosition(77, 2, 5, 30, std::nullopt);
    EXPECT_EQ(store->episodePosition(77, 2, 5), 30);
    EXPECT_FALSE(store->episodeDuration(77, 2, 5).has_value());
    // Progress needs both a position and a duration, so it is absent here.
    EXPECT_FALSE(store->episodeProgress(77, 2, 5).has_value());
    EXPECT_FALSE(storedPositions().value(u"episode_77_2_5"_s).toObject().contains(u"duration"_s));

    store->saveChannelPosition(channel(u"c"_s, 42), 5, 10);
    // The lookup goes by numeric id, so a channel with another name but the same number 42 finds
    // the position.
    EXPECT_EQ(store->channelPosition(channel(u"other"_s, 42)), 5);
    // Without a number, the key is channel_c, for which nothing was stored.
    EXPECT_FALSE(store->channelPosition(channel(u"c"_s)).has_value());

    // Read from the preferences by a new store.
    auto reopened = makeStore();
    EXPECT_EQ(reopened->movieDuration(film), 5400);
    EXPECT_EQ(reopened->episodePosition(77, 2, 5), 30);
}

TEST_F(PositionsCategoriesGuideTest, ANonFiniteTimeIsTurnedAwayAndLaterPositionsSurviveARestart)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    store->saveMoviePosition(movie(u"m"_s, 1), 10, 100);
    const int version = store->historyVersion();

    // Each way a player may hand over a broken time.
    store->saveMoviePosition(movie(u"m"_s, 2), nan, 100);
    store->saveMoviePosition(movie(u"m"_s, 3), 10, inf);
    store->saveEpisodePosition(7, 1, 1, -inf, std::nullopt);
    store->saveChannelPosition(channel(u"c"_s, 4), 5, nan);
    StorageService::WatchPositions given = store->loadWatchPositions();
    given.insert(u"movie_5"_s, WatchPosition { u"movie_5"_s, nan, std::nullopt, now });
    given.insert(u"movie_6"_s, WatchPosition { u"movie_6"_s, 6, 60, now });
    store->saveWatchPositions(given);
    // Each single non-finite save is turned away without a write. saveWatchPositions writes once,
    // dropping movie_5 because of its NaN position, so the version rises by exactly one.
    EXPECT_EQ(store->historyVersion(), version + 1); // only the dictionary was written

    // Later positions are written as usual, and are there after a restart.
    store->saveMoviePosition(movie(u"m"_s, 7), 70, 700);
    // movie_2, movie_3, movie_4's channel and the episode were rejected and movie_5 was dropped;
    // movie_6 from the dictionary remains.
    EXPECT_EQ(sortedKeys(storedPositions()), (QStringList { u"movie_1"_s, u"movie_6"_s, u"movie_7"_s }));
    EXPECT_EQ(store->loadWatchPositions().keys(), sortedKeys(storedPositions()));
    auto reopened = makeStore();
    EXPECT_EQ(reopened->moviePosition(movie(u"m"_s, 7)), 70);
    EXPECT_EQ(reopened->movieProgress(movie(u"m"_s, 1)), std::make_pair(10.0, 100.0));
    EXPECT_FALSE(reopened->moviePosition(movie(u"m"_s, 2)).has_value());
    EXPECT_FALSE(reopened->episodePosition(7, 1, 1).has_value());
}

TEST_F(PositionsCategoriesGuideTest, RemovingPositions)
{
    store->saveEpisodePosition(77, 2, 5, 1, std::nullopt);
    store->saveEpisodePosition(77, 1, 1, 1, std::nullopt);
    store->saveEpisodePosition(770, 1, 1, 1, std::nullopt);
    store->saveMoviePosition(movie(u"m"_s, 77), 1, std::nullopt);

    int version = store->historyVersion();
    // Removal matches the series id exactly, so episode_770_1_1 stays while both episode_77
    // entries go.
    store->removeEpisodePositions(u"77"_s);
    EXPECT_EQ(sortedKeys(storedPositions()), (QStringList { u"episode_770_1_1"_s, u"movie_77"_s }));
    EXPECT_EQ(store->historyVersion(), version + 1);

    // Nothing to remove: removeEpisodePositions and removeWatchPosition write
    // nothing; removeMoviePosition writes all the same.
    version = store->historyVersion();
    store->removeEpisodePositions(u"77"_s);
    store->removeWatchPosition(u"movie_404"_s);
    EXPECT_EQ(store->historyVersion(), version);
    store->removeMoviePosition(movie(u"x"_s, 404));
    EXPECT_EQ(store->historyVersion(), version + 1);

    store->removeWatchPosition(u"movie_77"_s);
    store->removeEpisodePosition(770, 1, 1);
    EXPECT_TRUE(storedPositions().isEmpty());
}

// Every position is saved at a different fixture time, then pruned at today.
TEST_F(PositionsCategoriesGuideTest, PruningDropsPositionsOlderThanThirtyDays)
{
    const QDateTime today = now;
    struct Case
    {
        qint64 movieId;
        qint64 ageSeconds;
        bool kept;
    };
    // Exactly 30 days (2592000 seconds) is dropped and one second less is kept. A time one hour in
    // the future is kept.
    const Case cases[] = {
        { 1, 29 * 86400, true },
        { 2, 30 * 86400 - 1, true },
        { 3, 30 * 86400, false },
        { 4, 31 * 86400, false },
        { 5, -3600, true },
    };
    for (const Case &c : cases) {
        now = today.addSecs(-c.ageSeconds);
        store->saveMoviePosition(movie(u"m"_s, c.movieId), 10, std::nullopt);
    }
    now = today;
    store->pruneOldWatchPositions();
    for (const Case &c : cases)
        EXPECT_EQ(store->moviePosition(movie(u"m"_s, c.movieId)).has_value(), c.kept) << c.movieId;

    // An empty dictionary is still written.
    store->clearWatchPositions();
    const int version = store->historyVersion();
    store->pruneOldWatchPositions();
    EXPECT_EQ(store->historyVersion(), version + 1);
    // Pruning nothing still writes the empty object "{}" and raises the history version.
    EXPECT_EQ(prefs.data(scoped(u"watchPositions"_s, playlist)), QByteArray("{}"));
}

TEST_F(PositionsCategoriesGuideTest, OneUndecodablePositionDoesNotCostTheOthers)
{
    const QString key = scoped(u"watchPositions"_s, playlist);
    // movie_2's position is a string, so only that entry fails to decode.
    const QByteArray original
        = R"({"movie_1":{"id":"movie_1","position":5,"updatedAt":"2026-02-01T00:00:00Z"},)"
          R"("movie_2":{"id":"movie_2","position":"five","updatedAt":"2026-02-01T00:00:00Z"}})";
    prefs.setData(key, original);
    EXPECT_EQ(store->moviePosition(movie(u"m"_s, 1)), 5);
    EXPECT_FALSE(store->moviePosition(movie(u"m"_s, 2)).has_value());

    store->saveMoviePosition(movie(u"m"_s, 3), 7, std::nullopt);
    EXPECT_EQ(sortedKeys(storedPositions()), (QStringList { u"movie_1"_s, u"movie_3"_s }));
    // The save drops the bad entry but keeps the original text under the backup key.
    EXPECT_EQ(prefs.data(StorageService::undecodableBackupKey(key)), original);
}

TEST_F(PositionsCategoriesGuideTest, PositionsNeedAnActivePlaylist)
{
    store->setCurrentPlaylist(std::nullopt);
    const int version = store->historyVersion();
    // With no active playlist, the save is ignored and raises no version.
    store->saveMoviePosition(movie(u"m"_s, 1), 10, 20);
    EXPECT_FALSE(store->moviePosition(movie(u"m"_s, 1)).has_value());
    EXPECT_TRUE(store->loadWatchPositions().isEmpty());
    EXPECT_EQ(store->historyVersion(), version);
}

TEST_F(PositionsCategoriesGuideTest, GuideStampAndRetention)
{
    // With no stamp saved yet, a refresh is always needed.
    EXPECT_TRUE(store->needsEPGRefresh());
    store->markEPGRefreshed();
    // The stamp is stored as whole seconds since the epoch.
    EXPECT_EQ(prefs.number(u"epg_last_refresh_timestamp"_s), now.toSecsSinceEpoch());
    const QDateTime marked = now;
    now = marked.addSecs(600);
    EXPECT_FALSE(store->needsEPGRefresh());
    now = marked.addSecs(3599);
    EXPECT_FALSE(store->needsEPGRefresh());
    // A refresh is needed again from exactly 3600 seconds after the stamp; at 3599 it is not.
    now = marked.addSecs(3600);
    EXPECT_TRUE(store->needsEPGRefresh());

    const double nowSeconds = now.toSecsSinceEpoch();
    const double day = 86400;
    const QList<EPGItem> items {
        programme(u"ended 2 days ago"_s, nowSeconds - 2 * day),
        programme(u"ended 4 days ago"_s, nowSeconds - 4 * day),
        programme(u"no end"_s, 0),
        programme(u"at the cut-off"_s, nowSeconds - 3 * day),
        programme(u"just after"_s, nowSeconds - 3 * day + 1),
        programme(u"tomorrow"_s, nowSeconds + day),
    };
    struct Case
    {
        qint64 days;
        QStringList kept;
    };
    // With 3 days the cut-off is now minus 259200 seconds, and only end times strictly after it
    // are kept, so "at the cut-off" goes. With 7 days it stays. An end time of 0 is dropped in
    // every case.
    const Case cases[] = {
        { 3, { u"ended 2 days ago"_s, u"just after"_s, u"tomorrow"_s } },
        { 1, { u"tomorrow"_s } },
        { 7,
            { u"ended 2 days ago"_s, u"ended 4 days ago"_s, u"at the cut-off"_s, u"just after"_s,
                u"tomorrow"_s } },
    };
    for (const Case &c : cases) {
        AppSettings settings;
        settings.epgRetentionDays = c.days;
        // Auto update is switched off only in the 1-day case, to check that the flag is read back
        // separately.
        settings.epgAutoUpdate = c.days != 1;
        store->saveSettings(settings);
        EXPECT_EQ(ids(store->filterEPGByRetention(items)), c.kept) << c.days;
        EXPECT_EQ(store->isEPGAutoUpdateEnabled(), c.days != 1);
    }
    // Nothing to drop, or only the first or the last entry.
    const QList<EPGItem> upcoming { programme(u"tomorrow"_s, nowSeconds + day),
        programme(u"in two days"_s, nowSeconds + 2 * day) };
    EXPECT_EQ(ids(store->filterEPGByRetention(upcoming)), (QStringList { u"tomorrow"_s, u"in two days"_s }));
    // The unusable entry is dropped whether it comes first or last.
    EXPECT_EQ(ids(store->filterEPGByRetention({ programme(u"no end"_s, 0), upcoming[0] })),
        QStringList { u"tomorrow"_s });
    EXPECT_EQ(ids(store->filterEPGByRetention({ upcoming[0], programme(u"no end"_s, 0) })),
        QStringList { u"tomorrow"_s });
}

TEST_F(PositionsCategoriesGuideTest, CategorySetsToggleAndOrder)
{
    // Sets are keyed by this group string; the same category id in another group is independent.
    const QString group = u"live_http://host_user"_s;
    const int version = store->categoriesVersion();
    store->toggleCategoryFavorite(u"12"_s, group);
    EXPECT_TRUE(store->isCategoryFavorite(u"12"_s, group));
    EXPECT_FALSE(store->isCategoryFavorite(u"12"_s, u"other"_s));
    store->toggleCategoryFavorite(u"12"_s, group);
    EXPECT_FALSE(store->isCategoryFavorite(u"12"_s, group));
    // Each toggle raises categoriesVersion by one, including the one that turns it off.
    EXPECT_EQ(store->categoriesVersion(), version + 2);
    // Toggling the last id off leaves the group stored as an empty array.
    EXPECT_EQ(stored(u"favorite_categories"_s).object().value(group), QJsonArray());

    const QList<Category> categories { category(u"A"_s), category(u"B"_s), category(u"C"_s),
        category(u"D"_s) };
    EXPECT_EQ(ids(store->sortCategoriesFavoritesFirst(categories, group)), ids(categories));
    store->saveFavoriteCategories({ { group, { u"C"_s, u"A"_s } } });
    // Favourites come first in the input order, A before C, even though they were saved as C then
    // A. The rest keep their order.
    EXPECT_EQ(ids(store->sortCategoriesFavoritesFirst(categories, group)),
        (QStringList { u"A"_s, u"C"_s, u"B"_s, u"D"_s }));

    // Each set stands alone, and a new store reads what was saved.
    store->toggleCategoryHidden(u"B"_s, group);
    store->toggleCategoryLocked(u"D"_s, group);
    EXPECT_TRUE(store->isCategoryHidden(u"B"_s, group));
    EXPECT_FALSE(store->isCategoryHidden(u"D"_s, group));
    EXPECT_TRUE(store->isCategoryLocked(u"D"_s, group));
    auto reopened = makeStore();
    // The saved favourite list keeps its own order, C then A.
    EXPECT_EQ(reopened->loadFavoriteCategories().value(group), (QStringList { u"C"_s, u"A"_s }));
    EXPECT_EQ(reopened->loadHiddenCategories().value(group), QStringList { u"B"_s });
    EXPECT_TRUE(reopened->isCategoryLocked(u"D"_s, group));
}

TEST_F(PositionsCategoriesGuideTest, UndecodableCategorySetsKeepWhatDecodes)
{
    prefs.setData(u"hidden_categories"_s, "not json");
    EXPECT_TRUE(store->loadHiddenCategories().isEmpty());
    store->toggleCategoryHidden(u"5"_s, u"g"_s);
    // The unparsable value is treated as empty, replaced on the first write, and kept under the
    // backup key.
    EXPECT_EQ(stored(u"hidden_categories"_s).object(), (QJsonObject { { u"g"_s, QJsonArray { u"5"_s } } }));
    EXPECT_EQ(
        prefs.data(StorageService::undecodableBackupKey(u"hidden_categories"_s)), QByteArray("not json"));

    // In g1 the non-string 2 is dropped, g2 is dropped because it is not an array, and the empty
    // g3 is kept.
    const QByteArray mixed = R"({"g1":["1",2,"3"],"g2":5,"g3":[]})";
    prefs.setData(u"locked_categories"_s, mixed);
    const auto sets = store->loadLockedCategories();
    EXPECT_EQ(sets.value(u"g1"_s), (QStringList { u"1"_s, u"3"_s }));
    EXPECT_FALSE(sets.contains(u"g2"_s));
    EXPECT_TRUE(sets.contains(u"g3"_s));
    EXPECT_TRUE(store->isCategoryLocked(u"3"_s, u"g1"_s));
    store->toggleCategoryLocked(u"9"_s, u"g3"_s);
    EXPECT_EQ(prefs.data(StorageService::undecodableBackupKey(u"locked_categories"_s)), mixed);
}

TEST_F(PositionsCategoriesGuideTest, DeletingTheActivePlaylistsDataRemovesItEverywhere)
{
    store->addFavoriteChannel(channel(u"c"_s));
    store->addFavoriteMovie(movie(u"m"_s, 1));
    store->addFavoriteSeries(series(u"s"_s, 1));
    store->addToWatchHistory(historyItem(u"movie_1"_s, now));
    store->saveMoviePosition(movie(u"m"_s, 1), 100, 200);
    store->saveLiveData({ channel(u"c"_s) }, {}, playlist, false);
    // The cache directory exists because saveLiveData wrote the active playlist's channels.
    const QString directory = *store->cacheDirectory();
    // Another playlist's values stay.
    const Playlist other = m3u(u"http://other"_s);
    prefs.setData(scoped(u"watchHistory"_s, other), "[]");
    // Category sets are not kept per playlist, so deletion leaves them.
    store->toggleCategoryHidden(u"1"_s, u"g"_s);

    const int favorites = store->favoritesVersion();
    const int history = store->historyVersion();
    store->deletePlaylistData(playlist);

    for (const char *base :
        { "favoriteChannels", "favoriteMovies", "favoriteSeries", "watchHistory", "watchPositions" })
        EXPECT_FALSE(prefs.contains(scoped(QString::fromLatin1(base), playlist))) << base;
    EXPECT_FALSE(
        keychain.item(u"playlist_"_s + playlist.id.toString(QUuid::WithoutBraces).toUpper()).has_value());
    // Deletion raises favourites and history by one each.
    EXPECT_EQ(store->favoritesVersion(), favorites + 1);
    EXPECT_EQ(store->historyVersion(), history + 1);
    EXPECT_FALSE(QFileInfo::exists(directory));
    EXPECT_TRUE(prefs.contains(scoped(u"watchHistory"_s, other)));
    EXPECT_TRUE(store->isCategoryHidden(u"1"_s, u"g"_s));
    // The active-playlist key itself is left in the preferences.
    EXPECT_TRUE(prefs.contains(u"currentPlaylist"_s));

    // The store forgot them in memory too: later saves do not bring them back.
    EXPECT_TRUE(store->getWatchHistory().isEmpty());
    store->addToWatchHistory(historyItem(u"movie_2"_s, now));
    store->saveMoviePosition(movie(u"m"_s, 2), 5, std::nullopt);
    // Only the new entry is stored; the deleted history was not written back.
    EXPECT_EQ(stored(scoped(u"watchHistory"_s, playlist)).array().size(), 1);
    EXPECT_EQ(sortedKeys(storedPositions()), QStringList { u"movie_2"_s });
}

TEST_F(PositionsCategoriesGuideTest, DeletingAnotherPlaylistsDataLeavesTheActiveCache)
{
    store->saveLiveData({ channel(u"c"_s) }, {}, playlist, false);
    store->addToWatchHistory(historyItem(u"movie_1"_s, now));
    const QString directory = *store->cacheDirectory();
    const Playlist other = m3u(u"http://other"_s);
    prefs.setData(scoped(u"favoriteMovies"_s, other), "[]");

    // Deleting another playlist's data leaves the active playlist's cache files and in-memory
    // history in place.
    store->deletePlaylistData(other);
    EXPECT_FALSE(prefs.contains(scoped(u"favoriteMovies"_s, other)));
    EXPECT_TRUE(QFileInfo::exists(directory + u"/channels.json"_s));
    EXPECT_EQ(store->getWatchHistory().size(), 1);
}

} // namespace
