/*
 * Tests MovieDetailController with fake sources that record each provider-information and TMDB
 * detail request and hold it open until the test answers or fails it by index. The fixture makes
 * an Xtream playlist current and builds controllers over the store, memory preferences, a
 * localization manager and the fakes. Its scheduler only records the delay and the work, so
 * runScheduled decides when delayed steps such as opening the player run, even after the
 * controller is gone. Tests check which requests were made with which year and id, what the
 * controller publishes, and what ends up in the store and navigation.
 */
#include "app/screens/movies/MovieDetailController.h"
#include "shared/services/LocalizedKey.h"
#include "app/screens/movies/MovieDetailSources.h"
#include "shared/metadata/TMDBError.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"
#include "tests/persistence/StorageTestSupport.h"
#include "tests/support/AsyncTest.h"

#include <QFuture>
#include <QPromise>
#include <QSignalSpy>

#include <qcoro/qcorofuture.h>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

// Sources whose answers the test gives, in the order it chooses.
class FakeSources final : public MovieDetailSources
{
public:
    struct DetailCall
    {
        QString title;
        std::optional<QString> year;
        std::optional<qint64> id;
        std::shared_ptr<QPromise<std::optional<TMDBMovieDetail>>> promise;
    };
    struct InfoCall
    {
        qint64 streamId = 0;
        std::shared_ptr<QPromise<std::optional<Movie>>> promise;
    };

    // The promise is started and queued before suspending, so the call appears in infoCalls at
    // once and stays open until answerInfo settles it.
    QCoro::Task<std::optional<Movie>> providerInfo(Playlist, qint64 streamId) override
    {
        auto promise = std::make_shared<QPromise<std::optional<Movie>>>();
        promise->start();
        infoCalls.push_back({ streamId, promise });
        QFuture<std::optional<Movie>> future = promise->future();
        co_return co_await future;
    }
    // Records title, year and TMDB id as the controller passed them, so tests can see which id, if
    // any, the search used.
    QCoro::Task<std::optional<TMDBMovieDetail>> findDetail(
        QString title, std::optional<QString> year, std::optional<qint64> tmdbId) override
    {
        auto promise = std::make_shared<QPromise<std::optional<TMDBMovieDetail>>>();
        promise->start();
        detailCalls.push_back({ title, year, tmdbId, promise });
        QFuture<std::optional<TMDBMovieDetail>> future = promise->future();
        co_return co_await future; // a failure arrives as the future's exception
    }
    std::optional<QUrl> posterURL(const std::optional<QString> &path) const override
    {
        return image(u"w500"_s, path);
    }
    std::optional<QUrl> backdropURL(const std::optional<QString> &path) const override
    {
        return image(u"original"_s, path);
    }
    std::optional<QUrl> profileURL(const std::optional<QString> &path) const override
    {
        return image(u"w185"_s, path);
    }
    void openInBrowser(const QUrl &url) override { opened.append(url.toString()); }

    static std::optional<QUrl> image(const QString &size, const std::optional<QString> &path)
    {
        return path ? std::optional<QUrl>(QUrl(u"https://img.test/"_s + size + *path)) : std::nullopt;
    }

    template<typename T> static void settle(QPromise<T> &promise, T value)
    {
        promise.addResult(std::move(value));
        promise.finish();
    }
    // The index is the position in call order; at() throws if that call was never made.
    void answerDetail(std::size_t index, std::optional<TMDBMovieDetail> detail)
    {
        settle(*detailCalls.at(index).promise, std::move(detail));
        pumpEvents(5);
    }
    // The exception goes into the future, so the controller's awaiting code sees it as a failed
    // request.
    void failDetail(std::size_t index, std::exception_ptr error)
    {
        detailCalls.at(index).promise->setException(error);
        detailCalls.at(index).promise->finish();
        pumpEvents(5);
    }
    void answerInfo(std::size_t index, std::optional<Movie> info)
    {
        settle(*infoCalls.at(index).promise, std::move(info));
        pumpEvents(5);
    }

    std::deque<InfoCall> infoCalls;
    std::deque<DetailCall> detailCalls;
    QStringList opened;
};

TMDBMovieDetail detail(qint64 id, const QString &title)
{
    TMDBMovieDetail d;
    d.id = id;
    d.title = title;
    return d;
}

Movie film()
{
    Movie movie;
    movie.id = u"5123"_s;
    movie.streamId = 5123;
    movie.name = u"Matrix"_s;
    movie.releaseDate = u"1999-03-30"_s;
    return movie;
}

class MovieDetailControllerTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        playlist = xtream(u"http://host"_s, u"user"_s);
        store->setCurrentPlaylist(playlist);
    }

    std::unique_ptr<MovieDetailController> makeController(const Movie &movie = film())
    {
        auto controller = std::make_unique<MovieDetailController>(
            *store, screenPrefs, localization, sources, [this](int ms, std::function<void()> work) {
                delays.append(ms);
                scheduled.push_back(std::move(work));
            });
        controller->setNavigation(&navigation);
        controller->setMovie(movie);
        return controller;
    }

    void runScheduled()
    {
        // First in, first out; work queued while running is run in the same loop.
        while (!scheduled.empty()) {
            auto work = std::move(scheduled.front());
            scheduled.pop_front();
            work();
        }
    }

    // The start position is stored under a key carrying the stream id 5123.
    std::optional<double> startPosition() const { return screenPrefs.number(u"movie_start_position_5123"_s); }

    Playlist playlist;
    MemoryPreferences screenPrefs;
    NotificationCenter notifications;
    // The lambda supplies "en" as the only system language.
    LocalizationManager localization { screenPrefs, notifications, [] { return QStringList { u"en"_s }; } };
    NavigationManager navigation;
    FakeSources sources;
    QList<int> delays;
    std::deque<std::function<void()>> scheduled;
};

TEST_F(MovieDetailControllerTest, AStoredTmdbIdSparesTheProviderAndIsNotWrittenAgain)
{
    // Stores TMDB id 603 for stream 5123, so the controller skips the provider and searches TMDB
    // by id.
    store->setTmdbIdForMovie(603, 5123);
    auto controller = makeController();
    EXPECT_TRUE(controller->isLoadingTMDB());
    controller->appear();

    EXPECT_TRUE(sources.infoCalls.empty());
    ASSERT_EQ(sources.detailCalls.size(), 1u);
    EXPECT_EQ(sources.detailCalls[0].id, 603);
    EXPECT_EQ(sources.detailCalls[0].title, u"Matrix"_s);
    // The year is the first part of the record's release date "1999-03-30".
    EXPECT_EQ(sources.detailCalls[0].year, u"1999"_s);

    // The answer carries id 999, yet the stored mapping bytes must stay as they were.
    const QByteArray mapBefore = prefs.data(u"tmdbIdMapping_v1"_s).value_or(QByteArray());
    sources.answerDetail(0, detail(999, u"The Matrix"_s));
    EXPECT_FALSE(controller->isLoadingTMDB());
    EXPECT_EQ(controller->title(), u"The Matrix"_s);
    EXPECT_EQ(prefs.data(u"tmdbIdMapping_v1"_s).value_or(QByteArray()), mapBefore);
}

TEST_F(MovieDetailControllerTest, ProviderInformationGivesYearAndIdAndANewMatchIsStored)
{
    auto controller = makeController();
    controller->appear();
    ASSERT_EQ(sources.infoCalls.size(), 1u);
    EXPECT_EQ(sources.infoCalls[0].streamId, 5123);
    // The TMDB request waits until the provider has answered.
    EXPECT_TRUE(sources.detailCalls.empty()); // waits for the provider

    Movie info;
    info.releaseDate = u"2003-05-15"_s;
    info.tmdbId = 604;
    // The provider's date and id replace the record's: year "2003" and id 604, and the match is
    // then stored.
    sources.answerInfo(0, info);
    ASSERT_EQ(sources.detailCalls.size(), 1u);
    EXPECT_EQ(sources.detailCalls[0].year, u"2003"_s);
    EXPECT_EQ(sources.detailCalls[0].id, 604);

    sources.answerDetail(0, detail(604, u"The Matrix Reloaded"_s));
    EXPECT_EQ(store->tmdbIdForMovie(5123), 604);
}

TEST_F(MovieDetailControllerTest, AFailedProviderRequestFallsBackToTheRecord)
{
    Movie movie = film();
    movie.tmdbId = 42;
    auto controller = makeController(movie);
    controller->appear();
    // No provider answer: the search uses the record's year and its own TMDB id 42.
    sources.answerInfo(0, std::nullopt);
    ASSERT_EQ(sources.detailCalls.size(), 1u);
    EXPECT_EQ(sources.detailCalls[0].year, u"1999"_s);
    EXPECT_EQ(sources.detailCalls[0].id, 42);
}

TEST_F(MovieDetailControllerTest, AnM3uFilmAsksNoProviderAndKeepsItsIdToItsList)
{
    // Ids are stored per playlist, so the M3U list must not see the Xtream account's 603.
    store->setTmdbIdForMovie(603, 5123); // the Xtream account's film 5123
    const Playlist list = m3u(u"http://lists.example/a.m3u"_s);
    store->setCurrentPlaylist(list);
    auto controller = makeController();
    controller->appear();

    EXPECT_TRUE(sources.infoCalls.empty());
    ASSERT_EQ(sources.detailCalls.size(), 1u);
    EXPECT_FALSE(sources.detailCalls[0].id.has_value()); // a title search, not the other list's id
    sources.answerDetail(0, detail(550, u"Matrix (M3U)"_s));
    EXPECT_EQ(store->tmdbIdForMovie(5123), 550);

    // Back on the Xtream playlist, its own mapping is unchanged.
    store->setCurrentPlaylist(playlist);
    EXPECT_EQ(store->tmdbIdForMovie(5123), 603);
}

TEST_F(MovieDetailControllerTest, NoMatchIsNoErrorAndStoresNothing)
{
    auto controller = makeController();
    controller->appear();
    sources.answerInfo(0, std::nullopt);
    // No match leaves the record's title, no error text and no stored id.
    sources.answerDetail(0, std::nullopt);
    EXPECT_FALSE(controller->isLoadingTMDB());
    EXPECT_TRUE(controller->tmdbError().isEmpty());
    EXPECT_FALSE(store->tmdbIdForMovie(5123).has_value());
    EXPECT_EQ(controller->title(), u"Matrix"_s);
    EXPECT_FALSE(controller->hasTrailer());
}

TEST_F(MovieDetailControllerTest, AFailureShowsItsTextAndKeepsWhatWasShown)
{
    store->setTmdbIdForMovie(603, 5123);
    auto controller = makeController();
    controller->appear();
    sources.answerDetail(0, detail(603, u"The Matrix"_s));
    ASSERT_EQ(controller->title(), u"The Matrix"_s);

    // The second visit is call 1; its failure shows the error text but keeps the title from call
    // 0.
    controller->appear(); // a new visit: a new load, the error cleared first
    EXPECT_TRUE(controller->isLoadingTMDB());
    sources.failDetail(1, std::make_exception_ptr(TMDBError(TMDBError::Kind::requestFailed)));
    EXPECT_FALSE(controller->isLoadingTMDB());
    EXPECT_TRUE(controller->tmdbError().startsWith(u"TMDB could not be reached"_s)) << qPrintable(controller->tmdbError());
    EXPECT_EQ(controller->title(), u"The Matrix"_s);
}

TEST_F(MovieDetailControllerTest, OnlyTheNewestLoadPublishesAndNoneAfterThePageWent)
{
    store->setTmdbIdForMovie(603, 5123);
    auto controller = makeController();
    controller->appear();
    controller->appear();
    ASSERT_EQ(sources.detailCalls.size(), 2u);
    // Answered newest first; the older call 0 arrives later and is dropped.
    sources.answerDetail(1, detail(603, u"Newest"_s));
    sources.answerDetail(0, detail(603, u"Older"_s));
    EXPECT_EQ(controller->title(), u"Newest"_s);

    // A page that went writes nothing, not even a new match.
    store->removeTmdbIdForMovie(5123);
    controller->appear();
    sources.answerInfo(0, std::nullopt);
    ASSERT_EQ(sources.detailCalls.size(), 3u);
    // The controller is destroyed before the answer, so the new id 777 must not be stored.
    controller.reset();
    sources.answerDetail(2, detail(777, u"Late"_s));
    EXPECT_FALSE(store->tmdbIdForMovie(5123).has_value());
}

// TMDB writes its texts in the language of the request: a switch of the
// interface language on a page that is on screen asks again, and only the
// answer to the newest request lands.
TEST_F(MovieDetailControllerTest, ALanguageSwitchAsksTmdbAgainAndTheNewestAnswerLands)
{
    const auto described = [](const QString &overview) {
        TMDBMovieDetail d = detail(603, u"The Matrix"_s);
        d.overview = overview;
        return d;
    };
    store->setTmdbIdForMovie(603, 5123);
    auto controller = makeController();
    localization.setCurrentLanguage(AppLanguage::turkish);
    // Before appear, the language change starts no request.
    EXPECT_TRUE(sources.detailCalls.empty()) << "a page not yet on screen asks nothing";

    controller->appear();
    sources.answerDetail(0, described(u"Bir bilgisayar korsanı"_s));
    ASSERT_EQ(controller->overview(), u"Bir bilgisayar korsanı"_s);

    localization.setCurrentLanguage(AppLanguage::english);
    ASSERT_EQ(sources.detailCalls.size(), 2u);
    EXPECT_EQ(sources.detailCalls.at(1).id, 603);
    EXPECT_TRUE(controller->isLoadingTMDB());
    sources.answerDetail(1, described(u"A computer hacker"_s));
    EXPECT_EQ(controller->overview(), u"A computer hacker"_s);
    EXPECT_FALSE(controller->isLoadingTMDB());

    // Setting the language already in use starts no request.
    localization.setCurrentLanguage(AppLanguage::english);
    EXPECT_EQ(sources.detailCalls.size(), 2u) << "the same language again asks nothing";

    // Back and forth: the Turkish answer, older than the English one,
    // arrives last and is dropped.
    localization.setCurrentLanguage(AppLanguage::turkish);
    localization.setCurrentLanguage(AppLanguage::english);
    ASSERT_EQ(sources.detailCalls.size(), 4u);
    sources.answerDetail(3, described(u"A computer hacker learns"_s));
    sources.answerDetail(2, described(u"Bir bilgisayar korsanı öğrenir"_s));
    EXPECT_EQ(controller->overview(), u"A computer hacker learns"_s);
}

TEST_F(MovieDetailControllerTest, WatchNowWithoutProgressClosesThePageThenOpensThePlayerAtMinusOne)
{
    navigation.setPresentedMovie(film());
    auto controller = makeController();
    controller->appear();
    // With no saved progress there is no prompt: the page is dismissed at once and the player is
    // scheduled 100 ms later.
    controller->handleWatchNow();

    EXPECT_FALSE(navigation.presentedMovie().has_value());
    EXPECT_FALSE(navigation.playingMovie().has_value());
    EXPECT_FALSE(startPosition().has_value());
    EXPECT_EQ(delays, QList<int> { 100 });

    // The scheduled work writes the start position -1 and opens the player even though the
    // controller is gone.
    controller.reset(); // the page is gone before the player opens
    runScheduled();
    EXPECT_EQ(startPosition(), -1.0);
    ASSERT_TRUE(navigation.playingMovie().has_value());
    EXPECT_EQ(navigation.playingMovie()->id, u"5123"_s);
}

TEST_F(MovieDetailControllerTest, ThePromptShowsOnlyBetweenOneAndNinetyFivePercent)
{
    // Percent watched: 30/7200 is under 1 and 72/7200 is exactly 1, both without a prompt.
    // 3600/7200 is 50 with a prompt. 6840/7200 is exactly 95, without a prompt. A zero or missing
    // duration never prompts.
    const struct
    {
        double position;
        std::optional<double> duration;
        bool prompt;
    } cases[] = {
        { 30, 7200, false },
        { 72, 7200, false },
        { 3600, 7200, true },
        { 6840, 7200, false },
        { 100, 0, false },
        { 100, std::nullopt, false },
    };
    for (const auto &c : cases) {
        store->saveMoviePosition(film(), c.position, c.duration);
        auto controller = makeController();
        controller->appear();
        controller->handleWatchNow();
        EXPECT_EQ(controller->showResumePrompt(), c.prompt)
            << c.position << " of " << c.duration.value_or(-1);
        // With the prompt shown, playback waits for a choice, so nothing is scheduled.
        EXPECT_EQ(scheduled.empty(), c.prompt);
        scheduled.clear();
    }
}

TEST_F(MovieDetailControllerTest, ResumeChoicesWriteTheirStartPosition)
{
    // 3723 seconds is 1:02:03, and 3723 of 8800 is 42.3 percent, shown as 42.
    store->saveMoviePosition(film(), 3723, 8800);
    auto controller = makeController();
    controller->appear();
    controller->handleWatchNow();
    ASSERT_TRUE(controller->showResumePrompt());
    EXPECT_EQ(controller->resumeMessage(),
        u"You watched this movie 1:02:03 (42%). Would you like to continue from where you left off?"_s);
    localization.setCurrentLanguage(AppLanguage::turkish);
    EXPECT_TRUE(controller->resumeMessage().contains(u"1:02:03 (%42)."_s)) << qPrintable(controller->resumeMessage());
    localization.setCurrentLanguage(AppLanguage::english);

    // Cancelling hides the prompt and schedules nothing.
    controller->cancelResume();
    EXPECT_FALSE(controller->showResumePrompt());
    EXPECT_TRUE(scheduled.empty());

    controller->handleWatchNow();
    // Continuing starts at the saved 3723 seconds and keeps the saved progress.
    controller->continueWatching();
    runScheduled();
    EXPECT_EQ(startPosition(), 3723.0);
    EXPECT_TRUE(store->movieProgress(film()).has_value());

    auto again = makeController();
    again->appear();
    again->handleWatchNow();
    // Starting over deletes the saved progress at once and starts at 0 once the scheduled work
    // runs.
    again->startFromBeginning();
    EXPECT_FALSE(store->movieProgress(film()).has_value());
    runScheduled();
    EXPECT_EQ(startPosition(), 0.0);
}

TEST_F(MovieDetailControllerTest, LeavingByTheBarOrByPlayingForgetsThePersonToRestore)
{
    NavigationManager::PresentedPerson person { 6384, u"Keanu Reeves"_s, std::nullopt };
    navigation.setPresentedPerson(person);
    navigation.openMovieFromPerson(film());
    ASSERT_TRUE(navigation.personToRestoreOnMovieDismiss().has_value());
    auto controller = makeController();
    // Choosing a bar item dismisses the movie and the person page and forgets the person to
    // restore.
    controller->selectNavigationItem(u"series"_s);
    EXPECT_FALSE(navigation.presentedMovie().has_value());
    EXPECT_EQ(navigation.selectedItemRaw(), u"series"_s);
    EXPECT_FALSE(navigation.presentedPerson().has_value());
    EXPECT_FALSE(navigation.personToRestoreOnMovieDismiss().has_value());

    navigation.setPresentedPerson(person);
    navigation.openMovieFromPerson(film());
    // Starting playback also forgets the person, so closing the player brings no person page back.
    controller->startPlayback(-1);
    runScheduled();
    EXPECT_FALSE(navigation.personToRestoreOnMovieDismiss().has_value());
    navigation.setPlayingMovie(std::nullopt); // the player closes
    EXPECT_FALSE(navigation.presentedPerson().has_value());

    // The back button does bring the person page back.
    navigation.setPresentedPerson(person);
    navigation.openMovieFromPerson(film());
    // Only back restores the person the movie was opened from.
    controller->back();
    EXPECT_FALSE(navigation.presentedMovie().has_value());
    ASSERT_TRUE(navigation.presentedPerson().has_value());
    EXPECT_EQ(navigation.presentedPerson()->id, 6384);
}

TEST_F(MovieDetailControllerTest, CastTrailerAndFavourite)
{
    store->setTmdbIdForMovie(603, 5123);
    auto controller = makeController();
    controller->appear();
    TMDBMovieDetail d = detail(603, u"The Matrix"_s);
    d.credits = TMDBCredits {};
    d.credits->cast = { TMDBCastMember { 6384, u"Keanu Reeves"_s, u"Neo"_s, u"/k.jpg"_s, 0, std::nullopt } };
    d.videos = TMDBVideosResponse {};
    // A YouTube trailer key becomes a watch URL, which openTrailer passes to openInBrowser.
    d.videos->results
        = { TMDBVideo { u"v1"_s, u"m8e-FF8MsqU"_s, u"Trailer"_s, u"YouTube"_s, u"Trailer"_s, std::nullopt } };
    sources.answerDetail(0, d);

    ASSERT_EQ(controller->cast().size(), 1);
    EXPECT_EQ(
        controller->cast().at(0).toMap().value(u"profileURL"_s).toString(), u"https://img.test/w185/k.jpg"_s);
    controller->openCastMember(0);
    ASSERT_TRUE(navigation.presentedPerson().has_value());
    EXPECT_EQ(navigation.presentedPerson()->name, u"Keanu Reeves"_s);
    EXPECT_EQ(navigation.presentedPerson()->profilePath, u"/k.jpg"_s);

    ASSERT_TRUE(controller->hasTrailer());
    controller->openTrailer();
    EXPECT_EQ(sources.opened, QStringList { u"https://www.youtube.com/watch?v=m8e-FF8MsqU"_s });

    EXPECT_FALSE(controller->isFavorite());
    controller->toggleFavorite();
    EXPECT_TRUE(controller->isFavorite());
    EXPECT_TRUE(store->isFavoriteMovie(film()));
    controller->toggleFavorite();
    EXPECT_FALSE(store->isFavoriteMovie(film()));
}

TEST_F(MovieDetailControllerTest, AHeartTheFullFavouritesRefuseStaysEmptyAndSaysWhy)
{
    QList<Movie> full;
    // Fills the favourites up to the store's limit, so the next add is refused.
    for (qsizetype i = 1; i <= StorageService::favoritesLimit; ++i) {
        Movie other;
        other.id = u"other_%1"_s.arg(i);
        other.streamId = 100000 + i;
        other.name = u"Other %1"_s.arg(i);
        full.append(other);
    }
    store->saveFavoriteMovies(full);
    auto controller = makeController();
    controller->appear();
    ASSERT_FALSE(controller->isFavorite());
    EXPECT_TRUE(controller->favoriteNotice().isEmpty());

    controller->toggleFavorite();
    // The refused add leaves the heart empty and shows the localized full notice.
    EXPECT_FALSE(controller->isFavorite()) << "the heart shows what the store holds";
    EXPECT_FALSE(store->isFavoriteMovie(film()));
    EXPECT_EQ(controller->favoriteNotice(), localization.string(LocalizedKey::favoritesFull));
    EXPECT_TRUE(controller->favoriteNotice().contains(u"5000"_s)) << qPrintable(controller->favoriteNotice());
    controller->dismissFavoriteNotice();
    EXPECT_TRUE(controller->favoriteNotice().isEmpty());

    // With room again the add goes through and no notice is left.
    controller->toggleFavorite();
    ASSERT_FALSE(controller->favoriteNotice().isEmpty());
    full.removeLast();
    store->saveFavoriteMovies(full);
    controller->toggleFavorite();
    EXPECT_TRUE(controller->isFavorite());
    EXPECT_TRUE(store->isFavoriteMovie(film()));
    EXPECT_TRUE(controller->favoriteNotice().isEmpty());
}

} // namespace
