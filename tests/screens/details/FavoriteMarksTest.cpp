#include "app/screens/details/FavoriteMarks.h"
#include "tests/persistence/StorageTestSupport.h"

#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

Movie film(qint64 streamId)
{
    Movie movie;
    movie.id = QString::number(streamId);
    movie.streamId = streamId;
    movie.name = u"Film %1"_s.arg(streamId);
    return movie;
}

class FavoriteMarksTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store->setCurrentPlaylist(xtream(u"http://host"_s, u"user"_s));
        marks = std::make_unique<FavoriteMarks>(*store);
    }
    std::unique_ptr<FavoriteMarks> marks;
};

TEST_F(FavoriteMarksTest, TwoHeartPressesAddThenRemoveAndAnnounceEachChange)
{
    const QVariant movie = QVariant::fromValue(film(7));
    QSignalSpy version(marks.get(), &FavoriteMarks::favoritesVersionChanged);
    EXPECT_FALSE(marks->isFavoriteMovie(movie));

    EXPECT_TRUE(marks->toggleMovie(movie, false));
    EXPECT_TRUE(marks->isFavoriteMovie(movie));
    EXPECT_TRUE(store->isFavoriteMovie(film(7)));

    EXPECT_FALSE(marks->toggleMovie(movie, true));
    EXPECT_FALSE(marks->isFavoriteMovie(movie));
    EXPECT_EQ(version.count(), 2);
}

TEST_F(FavoriteMarksTest, ChannelsToggleLikeFilms)
{
    Channel channel;
    channel.id = u"c1"_s;
    channel.name = u"News"_s;
    const QVariant value = QVariant::fromValue(channel);
    EXPECT_TRUE(marks->toggleChannel(value, false));
    EXPECT_TRUE(store->isFavoriteChannel(channel));
    EXPECT_FALSE(marks->toggleChannel(value, true));
    EXPECT_FALSE(store->isFavoriteChannel(channel));
}

TEST_F(FavoriteMarksTest, AnAddTheFullFavouritesRefuseLeavesTheHeartEmptyAndIsTold)
{
    QList<Movie> films;
    QList<Channel> channels;
    for (qsizetype i = 1; i <= StorageService::favoritesLimit; ++i) {
        films.append(film(1000 + i));
        Channel channel;
        channel.id = u"full%1"_s.arg(i);
        channels.append(channel);
    }
    store->saveFavoriteMovies(films);
    store->saveFavoriteChannels(channels);
    Channel channel;
    channel.id = u"c1"_s;
    QSignalSpy full(marks.get(), &FavoriteMarks::favoritesFullChanged);

    const std::function<bool()> adds[] = {
        [&] { return marks->toggleMovie(QVariant::fromValue(film(7)), false); },
        [&] { return marks->toggleChannel(QVariant::fromValue(channel), false); },
    };
    for (const auto &add : adds) {
        EXPECT_FALSE(add()) << "the heart stays empty";
        EXPECT_TRUE(marks->favoritesFull());
        marks->dismissFullNotice();
        EXPECT_FALSE(marks->favoritesFull());
    }
    EXPECT_FALSE(store->isFavoriteMovie(film(7)));
    EXPECT_FALSE(store->isFavoriteChannel(channel));
    EXPECT_EQ(full.count(), 4);

    // A removal makes room; the next add goes through and clears the notice.
    EXPECT_FALSE(marks->toggleMovie(QVariant::fromValue(film(7)), false));
    EXPECT_FALSE(marks->toggleMovie(QVariant::fromValue(film(1001)), true));
    EXPECT_FALSE(marks->favoritesFull());
    EXPECT_TRUE(marks->toggleMovie(QVariant::fromValue(film(7)), false));
    EXPECT_TRUE(store->isFavoriteMovie(film(7)));
}

TEST_F(FavoriteMarksTest, SomethingThatIsNoRecordChangesNothing)
{
    EXPECT_FALSE(marks->isFavoriteMovie(QVariant()));
    EXPECT_TRUE(marks->toggleMovie(QVariant(u"text"_s), true));
    EXPECT_TRUE(store->getFavoriteMovies().isEmpty());
    EXPECT_EQ(marks->movieProgress(QVariant()), -1);
}

TEST_F(FavoriteMarksTest, ProgressComesFromTheStoredPositionOfTheFilm)
{
    const QVariant movie = QVariant::fromValue(film(9));
    EXPECT_EQ(marks->movieProgress(movie), -1);
    store->saveMoviePosition(film(9), 3600, 7200);
    EXPECT_DOUBLE_EQ(marks->movieProgress(movie), 0.5);
    store->saveMoviePosition(film(9), 3600, std::nullopt);
    EXPECT_EQ(marks->movieProgress(movie), -1);
    // Another film's position is not this film's.
    store->saveMoviePosition(film(10), 100, 200);
    EXPECT_EQ(marks->movieProgress(movie), -1);
}

} // namespace
