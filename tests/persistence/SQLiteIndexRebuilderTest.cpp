// The state store's background rebuild, wired to the index stores.

#include "StorageTestSupport.h"

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SQLiteIndexRebuilder.h"
#include "shared/persistence/SeriesIndexStore.h"

using namespace Qt::StringLiterals;

namespace {

class SQLiteIndexRebuilderTest : public StoreTest
{
protected:
    // The current playlist is set before the rebuilder is attached, and every save below passes
    // this same playlist.
    void SetUp() override
    {
        StoreTest::SetUp();
        playlist = xtream(u"http://host:8080"_s, u"user"_s, u"pw"_s);
        store->setCurrentPlaylist(playlist);
        store->setIndexRebuilder(std::make_shared<SQLiteIndexRebuilder>());
    }

    Playlist playlist;
};

} // namespace

TEST_F(SQLiteIndexRebuilderTest, CatalogueSavesRebuildTheIndexesInTheBackground)
{
    QList<Channel> channels;
    QList<Movie> movies;
    QList<Series> shows;
    // 300 records of each kind, with ids and names numbered alike.
    for (int i = 0; i < 300; ++i) {
        channels.append(channel(u"c%1"_s.arg(i), i, u"Kanal %1"_s.arg(i)));
        movies.append(movie(u"m%1"_s.arg(i), i, u"Film %1"_s.arg(i)));
        shows.append(series(u"s%1"_s.arg(i), i, u"Dizi %1"_s.arg(i)));
    }
    store->saveLiveData(channels, {}, playlist, true);
    store->saveMovieData(movies, {}, playlist, true);
    store->saveSeriesData(shows, {}, playlist, true);
    // The saves return before their indexes are built, so the test waits, with a limit of 20000,
    // and must get true before any index is read.
    ASSERT_TRUE(store->waitForIndexRebuilds(20000));

    const ChannelIndexStore channelIndex(*store->channelIndexURL());
    const MovieIndexStore movieIndex(*store->movieIndexURL());
    const SeriesIndexStore seriesIndex(*store->seriesIndexURL());
    EXPECT_EQ(channelIndex.count(std::nullopt, QString()), 300);
    // "film 29" matches "Film 29" and "Film 290" to "Film 299": 11 films.
    EXPECT_EQ(movieIndex.count(std::nullopt, u"film 29"_s), 11);
    // Recommended order starts with the first series saved.
    EXPECT_EQ(seriesIndex.fetchPage(std::nullopt, QString(), SeriesQuerySort::recommended, 1, 0).value(0).id,
        u"s0"_s);

    // A later save replaces the index; one without a rebuild leaves it.
    store->saveMovieData(movies.mid(0, 10), {}, playlist, true);
    ASSERT_TRUE(store->waitForIndexRebuilds(20000));
    // The index object opened before this save reads the new content.
    EXPECT_EQ(movieIndex.count(std::nullopt, QString()), 10);
    // The last argument false asks for no rebuild, so the index keeps 10 rows although 300 films
    // were saved.
    store->saveMovieData(movies, {}, playlist, false);
    ASSERT_TRUE(store->waitForIndexRebuilds(20000));
    EXPECT_EQ(movieIndex.count(std::nullopt, QString()), 10);
}

TEST_F(SQLiteIndexRebuilderTest, AFailedRebuildKeepsTheIndexItHad)
{
    store->saveMovieData({ movie(u"a"_s, 1, u"Kept"_s) }, {}, playlist, true);
    ASSERT_TRUE(store->waitForIndexRebuilds(20000));

    Movie broken = movie(u"b"_s, 2, u"Broken"_s);
    // A NaN rating cannot be encoded as JSON, so the rebuild that includes this film fails.
    broken.rating5based = std::numeric_limits<double>::quiet_NaN();
    store->saveMovieData({ movie(u"c"_s, 3, u"New"_s), broken }, {}, playlist, true);
    // The wait still returns true: for waiting, a failed rebuild ends like a finished one.
    ASSERT_TRUE(store->waitForIndexRebuilds(20000));

    const MovieIndexStore movieIndex(*store->movieIndexURL());
    const QList<Movie> page
        = movieIndex.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 10, 0);
    // Neither "New" nor "Broken" reached the index.
    ASSERT_EQ(page.size(), 1);
    EXPECT_EQ(page.first().name, u"Kept"_s);
}
