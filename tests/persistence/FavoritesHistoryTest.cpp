/*
 * Checks the store's favourites and watch history, using the StoreTest fixture's prefs, store,
 * events, now and makeStore. Each test selects one Xtream playlist first, so every stored key is
 * scoped to it. The tests cover duplicates kept by id, version counters and events, moving
 * unscoped data to scoped keys, and undecodable entries that are skipped but backed up. They also
 * cover the 50-entry history limit and its order, refused non-finite durations, resume positions
 * removed together with history, and text cut to TextBounds limits.
 */
#include "StorageTestSupport.h"

#include "shared/model/TextBounds.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

class FavoritesHistoryTest : public StoreTest
{
protected:
    // The base setup runs first, then the playlist is made current, so the scoped() keys below
    // point at the data the store writes.
    void SetUp() override
    {
        StoreTest::SetUp();
        playlist = xtream(u"http://host"_s, u"user"_s);
        store->setCurrentPlaylist(playlist);
    }

    Playlist playlist;
};

TEST_F(FavoritesHistoryTest, AddingAFavouriteTwiceKeepsOneAndReportsItOnce)
{
    const int before = store->favoritesVersion();
    store->addFavoriteMovie(movie(u"m1"_s, 1));
    store->addFavoriteMovie(movie(u"m2"_s, 2));
    // Re-adding m1 under a new name keeps the stored copy. The version rises by 2, not 3, and only
    // two events are sent.
    store->addFavoriteMovie(movie(u"m1"_s, 1, u"Renamed"_s));
    EXPECT_EQ(ids(store->getFavoriteMovies()), (QStringList { u"m1"_s, u"m2"_s }));
    EXPECT_EQ(store->getFavoriteMovies().first().name, u"Film"_s);
    EXPECT_EQ(store->favoritesVersion(), before + 2);
    EXPECT_EQ(eventTexts(), (QStringList { u"favorite_added:movie"_s, u"favorite_added:movie"_s }));

    store->addFavoriteChannel(channel(u"c1"_s, 7));
    store->addFavoriteSeries(series(u"s1"_s, 9));
    EXPECT_EQ(eventTexts().mid(2), (QStringList { u"favorite_added:channel"_s, u"favorite_added:series"_s }));
    EXPECT_EQ(stored(scoped(u"favoriteChannels"_s, playlist)).array().size(), 1);
    // Matching is by id alone: the differing name still counts as a favourite.
    EXPECT_TRUE(store->isFavoriteSeries(series(u"s1"_s, 0, u"Other name"_s)));

    // Matched by id only; removing something that is no favourite still saves.
    const int versionBeforeRemove = store->favoritesVersion();
    store->removeFavoriteChannel(channel(u"c1"_s, std::nullopt, u"New name"_s));
    store->removeFavoriteChannel(channel(u"c404"_s));
    EXPECT_TRUE(store->getFavoriteChannels().isEmpty());
    EXPECT_FALSE(store->isFavoriteChannel(channel(u"c1"_s)));
    // Both removals raise the version, even for c404. The event count stays at 4, so removals send
    // no event.
    EXPECT_EQ(store->favoritesVersion(), versionBeforeRemove + 2);
    EXPECT_EQ(events.size(), 4);
}

TEST_F(FavoritesHistoryTest, FavouritesBelongToTheActivePlaylist)
{
    store->addFavoriteSeries(series(u"s1"_s, 1));
    const Playlist other = m3u(u"http://other"_s);
    store->setCurrentPlaylist(other);
    EXPECT_TRUE(store->getFavoriteSeries().isEmpty());
    store->setCurrentPlaylist(playlist);
    EXPECT_EQ(ids(store->getFavoriteSeries()), QStringList { u"s1"_s });

    // Without an active playlist nothing is stored, but the event still goes out.
    store->setCurrentPlaylist(std::nullopt);
    const int version = store->favoritesVersion();
    store->addFavoriteMovie(movie(u"m9"_s, 9));
    EXPECT_TRUE(store->getFavoriteMovies().isEmpty());
    EXPECT_EQ(store->favoritesVersion(), version);
    EXPECT_EQ(eventTexts().last(), u"favorite_added:movie"_s);
}

// Favourites saved under the unscoped key are read and moved byte for byte under the scoped key,
// and the old key is removed.
TEST_F(FavoritesHistoryTest, UnscopedFavouritesMoveUnderTheScopedKey)
{
    const QByteArray bytes
        = QJsonDocument(QJsonArray { series(u"s1"_s, 1).toJson() }).toJson(QJsonDocument::Compact);
    prefs.setData(u"favoriteSeries"_s, bytes);
    EXPECT_EQ(ids(store->getFavoriteSeries()), QStringList { u"s1"_s });
    EXPECT_EQ(prefs.data(scoped(u"favoriteSeries"_s, playlist)), bytes);
    EXPECT_FALSE(prefs.contains(u"favoriteSeries"_s));
}

TEST_F(FavoritesHistoryTest, AnUndecodableFavouriteDoesNotCostTheOthers)
{
    const QString key = scoped(u"favoriteMovies"_s, playlist);
    // m2 has a text streamId, so it cannot be decoded. m1 and m3 around it must still load.
    const QByteArray original = QJsonDocument(
        QJsonArray { movie(u"m1"_s, 1).toJson(),
            QJsonObject { { u"id"_s, u"m2"_s }, { u"streamId"_s, u"x"_s } }, movie(u"m3"_s, 3).toJson() })
                                    .toJson(QJsonDocument::Compact);
    prefs.setData(key, original);
    EXPECT_EQ(ids(store->getFavoriteMovies()), (QStringList { u"m1"_s, u"m3"_s }));
    EXPECT_TRUE(store->isFavoriteMovie(movie(u"m3"_s, 3)));

    store->addFavoriteMovie(movie(u"m4"_s, 4));
    EXPECT_EQ(ids(store->getFavoriteMovies()), (QStringList { u"m1"_s, u"m3"_s, u"m4"_s }));
    // After the next write, the original bytes survive under the backup key, so the skipped entry
    // is not lost.
    EXPECT_EQ(prefs.data(StorageService::undecodableBackupKey(key)), original);
}

TEST_F(FavoritesHistoryTest, HistoryReplacesByIdThenKeepsTheNewestFifty)
{
    const QDateTime start = now.addDays(-10);
    // Fifty entries one minute apart, so movie_49 is the newest and movie_0 the oldest.
    for (int i = 0; i < 50; ++i)
        store->addToWatchHistory(historyItem(u"movie_%1"_s.arg(i), start.addSecs(60 * i)));
    QList<WatchHistoryItem> history = store->getWatchHistory();
    ASSERT_EQ(history.size(), 50);
    EXPECT_EQ(history.first().id, u"movie_49"_s);
    EXPECT_EQ(history.last().id, u"movie_0"_s);

    // The same id again: one entry, with the new time, at the front.
    store->addToWatchHistory(historyItem(u"movie_10"_s, now));
    history = store->getWatchHistory();
    ASSERT_EQ(history.size(), 50);
    EXPECT_EQ(history.first().id, u"movie_10"_s);
    EXPECT_EQ(history.first().watchedAt, now);
    EXPECT_EQ(ids(history).count(u"movie_10"_s), 1);
    EXPECT_TRUE(ids(history).contains(u"movie_0"_s));

    // A 51st entry drops the oldest; an entry older than all is still kept, last.
    store->addToWatchHistory(
        historyItem(u"episode_1_1_1"_s, start.addDays(-1), WatchHistoryItem::ItemType::series));
    history = store->getWatchHistory();
    ASSERT_EQ(history.size(), 50);
    EXPECT_FALSE(ids(history).contains(u"movie_0"_s));
    EXPECT_EQ(history.last().id, u"episode_1_1_1"_s);

    const QJsonArray storedHistory = stored(scoped(u"watchHistory"_s, playlist)).array();
    ASSERT_EQ(storedHistory.size(), 50);
    EXPECT_EQ(storedHistory.first().toObject().value(u"id"_s), u"movie_10"_s);
    // A fresh store over the same prefs reads the same 50 entries.
    EXPECT_EQ(makeStore()->getWatchHistory().size(), 50);
}

TEST_F(FavoritesHistoryTest, AnEntryWithANonFiniteTimeIsTurnedAwayAndLaterEntriesSurviveARestart)
{
    store->addToWatchHistory(historyItem(u"movie_1"_s, now.addSecs(-60)));
    WatchHistoryItem broken = historyItem(u"movie_2"_s, now.addSecs(-30));
    broken.duration = std::numeric_limits<double>::quiet_NaN();
    store->addToWatchHistory(broken);
    WatchHistoryItem endless = historyItem(u"movie_3"_s, now.addSecs(-20));
    endless.totalDuration = std::numeric_limits<double>::infinity();
    store->addToWatchHistory(endless);
    QList<WatchHistoryItem> given = store->getWatchHistory();
    given.append(broken);
    // movie_2 (NaN duration) and movie_3 (infinite total) are refused when added, and
    // saveWatchHistory leaves out the appended broken entry too. Only movie_1 and movie_4 are
    // left, in memory, on disk and after a restart.
    store->saveWatchHistory(given);

    store->addToWatchHistory(historyItem(u"movie_4"_s, now));
    const QStringList expected { u"movie_4"_s, u"movie_1"_s };
    EXPECT_EQ(ids(store->getWatchHistory()), expected);
    EXPECT_EQ(stored(scoped(u"watchHistory"_s, playlist)).array().size(), 2);
    EXPECT_EQ(ids(makeStore()->getWatchHistory()), expected);
}

TEST_F(FavoritesHistoryTest, HistoryIsReadNewestFirstKeepingTheOrderOfTies)
{
    const QDateTime t = now.addSecs(-3600);
    const QJsonArray array { historyItem(u"a"_s, t).toJson(), historyItem(u"b"_s, now).toJson(),
        historyItem(u"c"_s, t).toJson(), historyItem(u"d"_s, t.addSecs(-5)).toJson() };
    prefs.setData(scoped(u"watchHistory"_s, playlist), QJsonDocument(array).toJson());
    // Sorted newest first by watchedAt. a and c share time t and keep their stored order.
    EXPECT_EQ(ids(store->getWatchHistory()), (QStringList { u"b"_s, u"a"_s, u"c"_s, u"d"_s }));

    // Optional fields left out are read as none and written as nothing.
    const WatchHistoryItem item = store->getWatchHistory().first();
    EXPECT_FALSE(item.totalDuration || item.imageURL || item.itemId);
    // toJson writes only these five keys when the optional fields are empty.
    EXPECT_EQ(sortedKeys(item.toJson()),
        (QStringList { u"duration"_s, u"id"_s, u"itemType"_s, u"title"_s, u"watchedAt"_s }));
}

TEST_F(FavoritesHistoryTest, AnUnknownItemTypeSkipsThatEntryOnly)
{
    const QString key = scoped(u"watchHistory"_s, playlist);
    QJsonObject podcast = historyItem(u"p"_s, now).toJson();
    podcast.insert(u"itemType"_s, u"podcast"_s);
    const QByteArray original
        = QJsonDocument(QJsonArray { historyItem(u"a"_s, now.addSecs(-10)).toJson(), podcast })
              .toJson(QJsonDocument::Compact);
    prefs.setData(key, original);
    // The podcast entry has an unknown type and is skipped. The original bytes go to the backup
    // key once "b" is written.
    EXPECT_EQ(ids(store->getWatchHistory()), QStringList { u"a"_s });

    store->addToWatchHistory(historyItem(u"b"_s, now));
    EXPECT_EQ(ids(store->getWatchHistory()), (QStringList { u"b"_s, u"a"_s }));
    EXPECT_EQ(prefs.data(StorageService::undecodableBackupKey(key)), original);
}

TEST_F(FavoritesHistoryTest, RemovingOrClearingHistoryAlsoForgetsResumePositions)
{
    store->saveMoviePosition(movie(u"m"_s, 1234), 300, 5400);
    store->saveMoviePosition(movie(u"n"_s, 99), 10, std::nullopt);
    store->addToWatchHistory(historyItem(u"movie_1234"_s, now));
    store->addToWatchHistory(historyItem(u"movie_55"_s, now));

    int version = store->historyVersion();
    store->removeFromWatchHistory(historyItem(u"movie_1234"_s, now));
    EXPECT_EQ(ids(store->getWatchHistory()), QStringList { u"movie_55"_s });
    EXPECT_FALSE(store->moviePosition(movie(u"m"_s, 1234)).has_value());
    // Removing movie_1234 also removes the position saved for the movie with id 1234. That second
    // write is why the version rises by 2.
    EXPECT_EQ(store->historyVersion(), version + 2);

    // No position of that id: the positions are not written.
    const QByteArray positionsBefore = prefs.data(scoped(u"watchPositions"_s, playlist)).value();
    version = store->historyVersion();
    store->removeFromWatchHistory(historyItem(u"movie_55"_s, now));
    EXPECT_EQ(store->historyVersion(), version + 1);
    // With no position to remove, only the history write happens, and the positions bytes are left
    // as they were.
    EXPECT_EQ(prefs.data(scoped(u"watchPositions"_s, playlist)), positionsBefore);

    version = store->historyVersion();
    store->clearWatchHistory();
    EXPECT_EQ(prefs.data(scoped(u"watchHistory"_s, playlist)), QByteArray("[]"));
    EXPECT_EQ(prefs.data(scoped(u"watchPositions"_s, playlist)), QByteArray("{}"));
    // Clearing writes an empty array and an empty object, one version step each.
    EXPECT_EQ(store->historyVersion(), version + 2);
}

} // namespace

TEST_F(FavoritesHistoryTest, TitlesOfAnyLengthAreKeptAndReadBackWithinTheirBound)
{
    // Five million characters, far beyond TextBounds::nameLength, and bounded is exactly that
    // limit.
    const QString endless(5'000'000, u'x');
    const QString bounded(TextBounds::nameLength, u'x');

    // Entering storage: a favourite and a history entry with a provider's
    // overlong name.
    store->addFavoriteMovie(movie(u"m1"_s, 1, endless));
    store->addFavoriteChannel(channel(u"c1"_s, 7, endless));
    WatchHistoryItem watched = historyItem(u"movie_1"_s, now);
    watched.title = endless;
    store->addToWatchHistory(watched);
    EXPECT_EQ(store->getFavoriteMovies().value(0).name, bounded);
    EXPECT_EQ(store->getFavoriteChannels().value(0).name, bounded);
    EXPECT_EQ(store->getWatchHistory().value(0).title, bounded);
    // The cut already happens on the way in: the stored JSON holds the bounded name, not the long
    // one.
    EXPECT_EQ(
        stored(scoped(u"favoriteMovies"_s, playlist)).array().at(0).toObject().value(u"name"_s).toString(),
        bounded);
    EXPECT_EQ(
        stored(scoped(u"watchHistory"_s, playlist)).array().at(0).toObject().value(u"title"_s).toString(),
        bounded);

    // Read back: values an earlier version stored whole come back cut.
    Movie film = movie(u"m2"_s, 2, endless);
    film.plot = QString(TextBounds::descriptionLength * 3, u'p');
    watched.title = endless;
    // These oversized values are written straight into prefs, bypassing the store, so the
    // restarted store has to cut them while reading. The plot is cut to descriptionLength.
    prefs.setData(scoped(u"favoriteMovies"_s, playlist),
        QJsonDocument(QJsonArray { film.toJson() }).toJson(QJsonDocument::Compact));
    prefs.setData(scoped(u"watchHistory"_s, playlist),
        QJsonDocument(QJsonArray { watched.toJson() }).toJson(QJsonDocument::Compact));
    const auto restarted = makeStore();
    restarted->setCurrentPlaylist(playlist);
    const QList<Movie> films = restarted->getFavoriteMovies();
    ASSERT_EQ(films.size(), 1);
    EXPECT_EQ(films.first().name, bounded);
    EXPECT_EQ(films.first().plot->size(), TextBounds::descriptionLength);
    EXPECT_EQ(restarted->getWatchHistory().value(0).title, bounded);
}
