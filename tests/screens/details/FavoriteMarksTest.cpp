/*
 * Tests FavoriteMarks, through which views read and toggle movie and channel favourites held in
 * the store, and its notice heart: when a change run through change() ends with the store refusing
 * an add because favourites are full, the heart object passed in becomes noticeHeart until another
 * heart changes or it is dismissed. The fixture is StoreTest with an Xtream playlist made current
 * before the marks are built over the store. change() takes either a C++ function or a script
 * function and returns what it returned. A last test, outside the anonymous namespace, runs
 * SeriesCardFacts' toggle through the same change.
 */
#include "app/screens/details/FavoriteMarks.h"
#include "app/screens/series/SeriesCardFacts.h"
#include "tests/persistence/StorageTestSupport.h"

#include <QJSEngine>
#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Id and stream id come from the same number, so two calls with one number make the same film; the
// name only reads well in traces.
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
        // The current playlist is set before the marks are built over the store.
        marks = std::make_unique<FavoriteMarks>(*store);
    }
    std::unique_ptr<FavoriteMarks> marks;
};

// The second argument of toggleMovie is what the heart shows now and the return is what it shows
// next; each of the two changes announces one favoritesVersionChanged.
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

// With full favourites, the heart whose toggle the store refused is the one
// that says so, whichever screen's toggle it ran (the marks' own, or a
// library controller's straight on the store); the next change of any heart
// or a dismissal takes the notice away.
TEST_F(FavoriteMarksTest, TheHeartWhoseAddTheFullFavouritesRefusedIsTheOneThatSaysSo)
{
    QList<Movie> films;
    QList<Channel> channels;
    // Fills film and channel favourites up to the limit so every later add is refused.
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
    // Plain objects stand in for the hearts; only their identity counts.
    QObject tile, card, hero, row;
    QSignalSpy notice(marks.get(), &FavoriteMarks::noticeHeartChanged);

    struct Case
    {
        const char *what;
        QObject *heart;
        std::function<QVariant()> toggle;
    };
    // The third case adds straight on the store, outside the marks, and is still credited to hero,
    // so the refusal is caught from the store itself.
    const Case refused[] = {
        { "a film tile", &tile, [&] { return QVariant(marks->toggleMovie(QVariant::fromValue(film(7)), false)); } },
        { "a channel card", &card,
            [&] { return QVariant(marks->toggleChannel(QVariant::fromValue(channel), false)); } },
        { "a screen's own toggle", &hero, [&] { return QVariant(store->addFavoriteMovie(film(8))); } },
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        // change() returns the toggle's own result; false means the heart stays empty.
        EXPECT_EQ(marks->change(c.heart, c.toggle), QVariant(false)) << "the heart stays empty";
        EXPECT_EQ(marks->noticeHeart(), c.heart);
    }
    EXPECT_FALSE(store->isFavoriteMovie(film(7)));
    EXPECT_FALSE(store->isFavoriteChannel(channel));

    // Dismissing another heart's notice changes nothing; its own goes.
    marks->dismissNotice(&tile);
    EXPECT_EQ(marks->noticeHeart(), &hero);
    marks->dismissNotice(&hero);
    EXPECT_EQ(marks->noticeHeart(), nullptr);

    // A removal makes room and tells nothing; the next add goes through.
    marks->change(&tile, [&] { return QVariant(marks->toggleMovie(QVariant::fromValue(film(7)), false)); });
    ASSERT_EQ(marks->noticeHeart(), &tile);
    EXPECT_EQ(marks->change(&row, [&] { return QVariant(marks->toggleMovie(QVariant::fromValue(film(1001)), true)); }),
        QVariant(false));
    EXPECT_EQ(marks->noticeHeart(), nullptr) << "another heart's change takes the notice away";
    EXPECT_EQ(marks->change(&tile, [&] { return QVariant(marks->toggleMovie(QVariant::fromValue(film(7)), false)); }),
        QVariant(true));
    EXPECT_EQ(marks->noticeHeart(), nullptr);
    EXPECT_TRUE(store->isFavoriteMovie(film(7)));

    // A refusal outside any heart's change (a detail page keeps its own
    // notice) points at no heart.
    store->addFavoriteMovie(film(9));
    EXPECT_EQ(marks->noticeHeart(), nullptr);
    EXPECT_EQ(marks->change(&row, [] { return QVariant(true); }), QVariant(true));
    EXPECT_EQ(marks->noticeHeart(), nullptr) << "the earlier refusal does not count for a later change";
    // Six matches the moves of the notice: tile, card, hero, cleared by dismissal, tile again,
    // cleared by row's change.
    EXPECT_EQ(notice.count(), 6);
}

// The views pass their toggle as a script function; its result is what the
// heart shows next.
TEST_F(FavoriteMarksTest, AScriptToggleRunsThroughTheSameChange)
{
    QList<Movie> films;
    for (qsizetype i = 1; i <= StorageService::favoritesLimit; ++i)
        films.append(film(1000 + i));
    store->saveFavoriteMovies(films);
    QJSEngine engine;
    // The marks and the heart belong to C++ (a unique_ptr and the stack), so this keeps the script
    // engine from deleting them.
    QJSEngine::setObjectOwnership(marks.get(), QJSEngine::CppOwnership);
    engine.globalObject().setProperty(u"marks"_s, engine.newQObject(marks.get()));
    engine.globalObject().setProperty(u"film"_s, engine.toScriptValue(QVariant::fromValue(film(7))));
    QObject heart;
    QJSEngine::setObjectOwnership(&heart, QJSEngine::CppOwnership);
    // Evaluating gives the function itself without calling it; change() is what calls it.
    const QJSValue toggle = engine.evaluate(u"(function () { return marks.toggleMovie(film, false) })"_s);
    ASSERT_TRUE(toggle.isCallable());
    // Given a script value, change() answers with one, so the refused add comes back as a script
    // boolean false.
    const QJSValue shown = marks->change(&heart, toggle);
    EXPECT_TRUE(shown.isBool());
    EXPECT_FALSE(shown.toBool());
    EXPECT_EQ(marks->noticeHeart(), &heart);
    // A value that is not callable is not run, and change() returns undefined.
    EXPECT_TRUE(marks->change(&heart, QJSValue(3)).isUndefined()) << "no function, no change";
}

// A value holding no film is never a favourite; toggling returns the state it was given and stores
// nothing, and its progress is -1.
TEST_F(FavoriteMarksTest, SomethingThatIsNoRecordChangesNothing)
{
    EXPECT_FALSE(marks->isFavoriteMovie(QVariant()));
    EXPECT_TRUE(marks->toggleMovie(QVariant(u"text"_s), true));
    EXPECT_TRUE(store->getFavoriteMovies().isEmpty());
    EXPECT_EQ(marks->movieProgress(QVariant()), -1);
}

// Progress is the stored position over the stored duration, 3600 of 7200 giving 0.5; with no
// duration, or with only another film's position stored, it is -1.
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

// A series card's heart shows what the store holds: an add the full
// favourites refused leaves it empty.
TEST_F(FavoriteMarksTest, ASeriesCardsRefusedAddLeavesItsHeartEmpty)
{
    const auto show = [](qint64 id) {
        Series series;
        series.id = QString::number(id);
        series.streamId = id;
        series.name = u"Series %1"_s.arg(id);
        return series;
    };
    SeriesCardFacts facts(*store);
    const QVariant card = QVariant::fromValue(show(7));
    // Adding then removing leaves series favourites as they began before they are filled.
    EXPECT_TRUE(facts.toggleFavorite(card, false));
    EXPECT_FALSE(facts.toggleFavorite(card, true));
    QList<Series> full;
    for (qsizetype i = 1; i <= StorageService::favoritesLimit; ++i)
        full.append(show(1000 + i));
    store->saveFavoriteSeries(full);
    QObject heart;
    // The refusal made through SeriesCardFacts inside change() leaves the card's heart empty and
    // credits the notice to this heart.
    EXPECT_EQ(marks->change(&heart, [&] { return QVariant(facts.toggleFavorite(card, false)); }), QVariant(false));
    EXPECT_FALSE(facts.isFavorite(card));
    EXPECT_EQ(marks->noticeHeart(), &heart);
}
