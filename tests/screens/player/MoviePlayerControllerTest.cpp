/*
 * Tests the film player screen's controller against three recording engines, a manual clock and
 * in-memory storage, with coroutine fakes for the provider's film info and for TMDB whose answers
 * wait on gates the test opens. Free tests pin how a stream address is chosen and which stored
 * start positions count. The fixture tests drive setMovie, start, engine reports and close or
 * leave, then read back what the engines were given and what storage kept. Time moves only when a
 * test advances the clock or runs due work, and after opening a gate the tests call settle so the
 * resumed coroutines finish.
 */
#include "app/screens/player/MoviePlayerController.h"
#include "RecordingEngine.h"
#include "ReleaseGate.h"
#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/screens/player/MovieStreamAddress.h"
#include "app/shell/NavigationManager.h"
#include "shared/model/ZumliError.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/services/Analytics.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TestDirectories.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace std::chrono_literals;

namespace {

// An Xtream Codes playlist on a loopback address; its user name and password end up as path
// segments of every built stream address.
Playlist account(QString user = QStringLiteral("demo"), QString password = QStringLiteral("demo"))
{
    return Playlist { .id = QUuid::createUuid(),
        .name = QStringLiteral("Ev"),
        .serverURL = QStringLiteral("http://127.0.0.1:18080"),
        .username = user,
        .password = password,
        .isActive = true,
        .createdAt = QDateTime::currentDateTimeUtc(),
        .playlistType = PlaylistType::xtreamCodes,
        .m3uURL = std::nullopt };
}

// The same account as an M3U playlist, whose films play only their own direct source.
Playlist m3u()
{
    Playlist playlist = account();
    playlist.playlistType = PlaylistType::m3u;
    playlist.m3uURL = QStringLiteral("http://127.0.0.1:18080/get.php?username=demo&password=demo");
    return playlist;
}

// By default a film with extension mkv and no direct source; its cover later stands as the
// backdrop before TMDB answers and as the history picture.
Movie film(qint64 streamId = 4711, std::optional<QString> extension = QStringLiteral("mkv"),
    std::optional<QString> directSource = std::nullopt)
{
    Movie movie;
    movie.id = QString::number(streamId);
    movie.streamId = streamId;
    movie.name = QStringLiteral("Kara Film");
    movie.containerExtension = std::move(extension);
    movie.directSource = std::move(directSource);
    movie.cover = QStringLiteral("http://127.0.0.1/cover.jpg");
    return movie;
}

// M3U playlists play the film's direct source or nothing and never ask the provider. Otherwise a
// non-empty extension builds server/movie/user/password/id.extension; an empty extension with a
// direct source plays that source; no extension at all asks the provider. Credentials are
// percent-encoded as whole segments, so "a b/c" becomes a%20b%2Fc and a slash, ?, # or % cannot
// split the path.
TEST(MovieStreamAddressTest, AddressRules)
{
    const QString direct = QStringLiteral("http://cdn.example/films/kara.mp4?token=1");
    const struct
    {
        const char *name;
        Playlist playlist;
        Movie movie;
        std::optional<QString> address;
        bool asksProvider;
    } cases[] = {
        { "account with extension", account(), film(4711, "mkv"),
            QStringLiteral("http://127.0.0.1:18080/movie/demo/demo/4711.mkv"), false },
        { "empty extension plays the direct source", account(), film(4711, "", direct), direct, false },
        { "neither: ask the provider", account(), film(4711, std::nullopt), std::nullopt, true },
        { "M3U films play their own address", m3u(), film(4711, "mkv", direct), direct, false },
        { "M3U film without address plays nothing", m3u(), film(4711, "mkv"), std::nullopt, false },
        { "credentials are path segments", account("a b/c", "p?w#d%/x"), film(7, "mp4"),
            QStringLiteral("http://127.0.0.1:18080/movie/a%20b%2Fc/p%3Fw%23d%25%2Fx/7.mp4"), false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MovieStreamAddress::immediate(c.movie, c.playlist), c.address) << c.name;
        EXPECT_EQ(MovieStreamAddress::needsProviderInfo(c.movie, c.playlist), c.asksProvider) << c.name;
    }
    // Building with an empty extension falls back to mp4.
    EXPECT_EQ(MovieStreamAddress::withExtension(film(9, std::nullopt), account(), QString()),
        QStringLiteral("http://127.0.0.1:18080/movie/demo/demo/9.mp4"));
}

// A stored 10 gives no start position while 10.5 is kept; zero and negative values give none, so
// those films start from the beginning. The key is the fixed prefix followed by the stream id.
TEST(MoviePlayerResumeTest, StartPositions)
{
    EXPECT_EQ(MoviePlayerController::resumePosition(10), std::nullopt);
    EXPECT_EQ(MoviePlayerController::resumePosition(10.5), 10.5);
    EXPECT_EQ(MoviePlayerController::resumePosition(-1), std::nullopt);
    EXPECT_EQ(MoviePlayerController::resumePosition(0), std::nullopt);
    EXPECT_EQ(MoviePlayerController::startPositionKey(812), QStringLiteral("movie_start_position_812"));
}

// A player over fake engines, a manual clock, an in-memory store and fakes
// of the provider and TMDB whose answers the test releases.
struct MoviePlayerTest : ::testing::Test
{
    TestDirectories directories;
    MemoryPreferences preferences;
    MemoryKeychain keychain;
    // Storage sits over the in-memory preferences and keychain and the test's private data folder,
    // so nothing outlives the test.
    StorageService storage { preferences, keychain, directories.data() };
    ManualPlaybackClock clock;
    RecordingEngine avplayer { PlayerKind::avplayer };
    RecordingEngine vlc { PlayerKind::vlc };
    RecordingEngine mpv { PlayerKind::mpv };
    Analytics analytics { QStringLiteral("1.0 (1)") };
    AppSettings settings;
    // The engines are passed in the order avplayer, vlc, mpv; settings are read through a lambda,
    // so a test's change to `settings` applies from the next start on.
    PlaybackCoordinator coordinator { PlaybackCoordinator::Engines { &avplayer, &vlc, &mpv },
        [this] { return settings; }, analytics, clock };
    NotificationCenter notifications;
    // The system language list holds only Turkish, so the interface starts in Turkish, as the
    // language test's first readings expect.
    LocalizationManager localization { preferences, notifications, [] { return QStringList { "tr" }; } };
    NavigationManager navigation;
    // Counts calls to the window full-screen toggle, which the Escape and full-screen tests check.
    int fullScreenToggles = 0;

    ReleaseGate infoGate;
    std::optional<Movie> info; // none: the request fails
    // Stream ids asked of the provider, in order.
    QList<qint64> infoRequests;
    // TMDB answers in the interface language of the moment it was asked:
    // `tmdbAnswer` with the overview of that language, when one is given.
    // Answers to English requests wait for their own gate.
    ReleaseGate tmdbGate;
    ReleaseGate englishTmdbGate;
    std::optional<TMDBMovieDetail> tmdbAnswer;
    // Overview per language, swapped into the answer for the language a request was made in.
    std::map<AppLanguage, QString> tmdbOverviews;
    // The id argument of each TMDB request, in order; tests use its size to count requests.
    QList<std::optional<qint64>> tmdbRequests;

    // Tests rebuild the player with make_unique; the old controller is destroyed when replaced.
    std::unique_ptr<MoviePlayerController> player;

    // The playlist is made current before the controller exists, and the navigation is attached so
    // a close can clear its playing film.
    MoviePlayerTest()
    {
        storage.setCurrentPlaylist(account());
        player = std::make_unique<MoviePlayerController>(services());
        player->setNavigation(&navigation);
    }

    // Wires every dependency to the fixture. The provider and TMDB lookups return coroutines that
    // wait on the gates; vlc returns nullptr so no library instance is made; language is read
    // again on each call, so switches are seen.
    MoviePlayerServices services()
    {
        MoviePlayerServices made;
        made.coordinator = &coordinator;
        made.storage = &storage;
        made.preferences = &preferences;
        made.notifications = &notifications;
        made.clock = &clock;
        made.fetchMovieInfo = [this](qint64 id) { return answerInfo(this, id); };
        made.findMovieDetail = [this](QString, std::optional<QString>, std::optional<qint64> id) {
            return answerTmdb(this, id);
        };
        // Fake prefixes plus the path, so a TMDB backdrop path "/b.jpg" shows up behind the w1280
        // prefix in the assertions.
        made.backdropURL
            = [](const QString &path) { return QUrl(QStringLiteral("http://tmdb/w1280") + path); };
        made.posterURL = [](const QString &path) { return QUrl(QStringLiteral("http://tmdb/w185") + path); };
        made.vlc = [] { return nullptr; };
        made.toggleWindowFullScreen = [this] { ++fullScreenToggles; };
        made.language = [this] { return localization.currentLanguage(); };
        return made;
    }

    // Records the id, then suspends until infoGate opens. With `info` unset it throws ZumliError,
    // which the controller takes as a failed request; the extension test expects mp4 then.
    static QCoro::Task<Movie> answerInfo(MoviePlayerTest *test, qint64 id)
    {
        test->infoRequests.append(id);
        co_await qCoro(&test->infoGate, &ReleaseGate::opened);
        if (!test->info)
            throw ZumliError(QStringLiteral("provider down"));
        co_return *test->info;
    }
    // The language is captured when the request is made, not when it is answered, so an English
    // request waits on its own gate and carries the English overview even if the interface has
    // switched since. That lets a test release answers out of order.
    static QCoro::Task<std::optional<TMDBMovieDetail>> answerTmdb(
        MoviePlayerTest *test, std::optional<qint64> id)
    {
        test->tmdbRequests.append(id);
        const AppLanguage language = test->localization.currentLanguage();
        co_await qCoro(language == AppLanguage::english ? &test->englishTmdbGate : &test->tmdbGate,
            &ReleaseGate::opened);
        std::optional<TMDBMovieDetail> answer = test->tmdbAnswer;
        if (answer && test->tmdbOverviews.contains(language))
            answer->overview = test->tmdbOverviews.at(language);
        co_return answer;
    }

    // Maps a kind to the fixture's engine; anything that is neither avplayer nor vlc is mpv.
    RecordingEngine &engine(PlayerKind kind)
    {
        return kind == PlayerKind::avplayer ? avplayer : kind == PlayerKind::vlc ? vlc : mpv;
    }
    // Starts `movie` and lets the coordinator begin its first attempt.
    RecordingEngine &play(const Movie &movie = film())
    {
        // runDue lets the coordinator begin its first attempt; value_or keeps the return valid
        // when no engine became active, and the EXPECT above flags that case.
        player->setMovie(movie);
        player->start();
        clock.runDue();
        EXPECT_TRUE(coordinator.activeKind().has_value());
        return engine(coordinator.activeKind().value_or(PlayerKind::vlc));
    }
    // The engine plays at `position` of `duration`; the coordinator confirms it.
    void playingAt(RecordingEngine &active, double position, double duration, bool isPlaying = true)
    {
        // The report alone is not enough: the clock has to pass 200 ms before the coordinator
        // confirms playback.
        active.report(position, duration, isPlaying);
        clock.advance(200ms);
    }
    // Pumps the event loop five times so coroutines resumed by a gate run to their end.
    void settle() { pumpEvents(5); }
};

// A stored 10 and -1 are ignored, 10.5 is passed on, and with nothing stored there is no start
// position; in every case the key is removed once read.
TEST_F(MoviePlayerTest, PlaysTheAddressFromTheHandedOverPosition)
{
    const struct
    {
        std::optional<double> stored;
        std::optional<double> start;
    } cases[]
        = { { 10.0, std::nullopt }, { 10.5, 10.5 }, { -1.0, std::nullopt }, { std::nullopt, std::nullopt } };
    for (const auto &c : cases) {
        // A fresh controller per case; the engines are shared, so only the last loaded request is
        // checked.
        player = std::make_unique<MoviePlayerController>(services());
        if (c.stored)
            preferences.setNumber(QStringLiteral("movie_start_position_4711"), *c.stored);
        RecordingEngine &active = play();
        ASSERT_FALSE(active.loaded.isEmpty());
        const PlaybackRequest request = active.loaded.last();
        EXPECT_EQ(request.id, QStringLiteral("4711"));
        EXPECT_EQ(request.title, QStringLiteral("Kara Film"));
        EXPECT_EQ(request.streamURL, QStringLiteral("http://127.0.0.1:18080/movie/demo/demo/4711.mkv"));
        EXPECT_EQ(request.contentKind, ContentKind::movie);
        EXPECT_EQ(request.startPosition, c.start) << c.stored.value_or(-99);
        EXPECT_FALSE(preferences.number(QStringLiteral("movie_start_position_4711")).has_value())
            << "the key is consumed";
        EXPECT_FALSE(player->isLoading());
        player->leave();
    }
}

// An M3U film plays its direct source and the provider is never asked.
TEST_F(MoviePlayerTest, M3UFilmsPlayTheirDirectSource)
{
    storage.setCurrentPlaylist(m3u());
    const QString direct = QStringLiteral("http://127.0.0.1:18080/movie/demo/demo/55.mp4");
    RecordingEngine &active = play(film(55, QStringLiteral("mp4"), direct));
    EXPECT_EQ(active.loaded.last().streamURL, direct);
    EXPECT_TRUE(infoRequests.isEmpty());
}

// A film without an extension asks the provider; its extension is used, and an answer without one
// or a failed request both give mp4. The player reports loading until the answer comes.
TEST_F(MoviePlayerTest, TheProviderNamesTheExtensionElseMp4)
{
    const struct
    {
        std::optional<QString> extension; // none: the request fails
        bool fails;
        const char *address;
    } cases[] = {
        { QStringLiteral("mkv"), false, "http://127.0.0.1:18080/movie/demo/demo/4711.mkv" },
        { std::nullopt, false, "http://127.0.0.1:18080/movie/demo/demo/4711.mp4" },
        { std::nullopt, true, "http://127.0.0.1:18080/movie/demo/demo/4711.mp4" },
    };
    for (const auto &c : cases) {
        player = std::make_unique<MoviePlayerController>(services());
        infoRequests.clear();
        // Leaving `info` empty makes answerInfo throw, the failing case.
        info = c.fails ? std::nullopt : std::optional<Movie>(film(4711, c.extension));
        player->setMovie(film(4711, std::nullopt));
        player->start();
        EXPECT_EQ(infoRequests, QList<qint64> { 4711 });
        EXPECT_TRUE(player->isLoading());
        infoGate.open();
        settle();
        // settle finishes the answer; runDue then lets the coordinator start the attempt.
        clock.runDue();
        ASSERT_TRUE(coordinator.activeKind());
        EXPECT_EQ(engine(*coordinator.activeKind()).loaded.last().streamURL, QString::fromLatin1(c.address));
        player->leave();
    }
}

// Leave comes before the provider answers: the late answer must start nothing on any engine.
TEST_F(MoviePlayerTest, AScreenThatHasGoneStartsNothing)
{
    info = film(4711, QStringLiteral("mkv"));
    player->setMovie(film(4711, std::nullopt));
    player->start();
    player->leave();
    infoGate.open();
    settle();
    clock.runDue();
    EXPECT_FALSE(coordinator.activeKind().has_value());
    EXPECT_TRUE(avplayer.loaded.isEmpty() && vlc.loaded.isEmpty() && mpv.loaded.isEmpty());
}

// Without a current playlist nothing starts, and the player stays in its loading state rather than
// reporting an error.
TEST_F(MoviePlayerTest, WithoutAnActivePlaylistNothingPlays)
{
    storage.setCurrentPlaylist(std::nullopt);
    player->setMovie(film());
    player->start();
    clock.runDue();
    EXPECT_FALSE(coordinator.activeKind().has_value());
    EXPECT_TRUE(player->isLoading());
}

// At 25 of 600 nothing is saved; at 45 only the position; at 90 the position and a history entry.
// With an unknown length (0) there is a history entry but no position, and the entry has no total
// duration.
TEST_F(MoviePlayerTest, ClosingSavesPositionAndHistoryByTheRules)
{
    const struct
    {
        double position, duration;
        bool savesPosition, addsHistory;
    } cases[] = {
        { 25, 600, false, false },
        { 45, 600, true, false },
        { 90, 600, true, true },
        { 90, 0, false, true },
    };
    for (const auto &c : cases) {
        // Storage is shared by every case, so history and the saved position are cleared first.
        storage.clearWatchHistory();
        storage.removeMoviePosition(film());
        player = std::make_unique<MoviePlayerController>(services());
        player->setNavigation(&navigation);
        navigation.setPlayingMovie(film());
        RecordingEngine &active = play();
        playingAt(active, c.position, c.duration);
        player->close();
        EXPECT_FALSE(navigation.playingMovie().has_value()) << "the back button closes the screen";
        EXPECT_EQ(active.log.last(), QStringLiteral("stop"));
        EXPECT_EQ(storage.moviePosition(film()).has_value(), c.savesPosition)
            << c.position << "/" << c.duration;
        const QList<WatchHistoryItem> history = storage.getWatchHistory();
        ASSERT_EQ(history.size(), c.addsHistory ? 1 : 0) << c.position << "/" << c.duration;
        if (c.addsHistory) {
            // The history id is "movie_" plus the stream id; its duration is the position watched
            // and its picture the film's cover.
            EXPECT_EQ(history[0].id, QStringLiteral("movie_4711"));
            EXPECT_EQ(history[0].duration, c.position);
            EXPECT_EQ(
                history[0].totalDuration, c.duration > 0 ? std::optional<double>(c.duration) : std::nullopt);
            EXPECT_EQ(history[0].imageURL, QStringLiteral("http://127.0.0.1/cover.jpg"));
        }
        // The view's going away afterwards saves nothing a second time.
        active.log.clear();
        // A leave after close must not stop the engine a second time.
        player->leave();
        EXPECT_FALSE(active.log.contains(QStringLiteral("stop")));
    }
}

// A film the server cuts for good ends in the failure: its engine, stopped,
// reads 0 of 0, yet the time line keeps where the film was seen playing and
// its length, and closing saves that place by the rules of any close. A
// retry that fails again keeps it too.
TEST_F(MoviePlayerTest, AFilmThatEndsInTheFailureKeepsItsTimeLineAndClosingSavesIt)
{
    // A separate coordinator over engines the test can cut; the player gets it through a copy of
    // the usual services.
    CuttableEngine cutAvplayer { PlayerKind::avplayer };
    CuttableEngine cutVlc { PlayerKind::vlc };
    CuttableEngine cutMpv { PlayerKind::mpv };
    PlaybackCoordinator cutting { PlaybackCoordinator::Engines { &cutAvplayer, &cutVlc, &cutMpv },
        [this] { return settings; }, analytics, clock };
    MoviePlayerServices made = services();
    made.coordinator = &cutting;
    player = std::make_unique<MoviePlayerController>(made);
    player->setNavigation(&navigation);
    navigation.setPlayingMovie(film());
    player->setMovie(film());
    player->start();
    clock.runDue();
    // vlc is the first engine under default settings.
    ASSERT_EQ(cutting.activeKind(), PlayerKind::vlc);
    cutVlc.report(60, 180, true);
    clock.advance(200ms);
    ASSERT_EQ(cutting.stateName(), QStringLiteral("playing"));
    // One report per second from 61 to 83, so the last seen position is 83, shown as 1:23.
    for (int second = 61; second <= 83; ++second) {
        cutVlc.report(second, 180, true);
        clock.advance(1s);
    }
    ASSERT_EQ(player->elapsedText(), QStringLiteral("1:23"));

    // The playing engine is cut and the others are marked cut as well, so no fallback can take
    // over; the loop advances 500 ms at a time, at most 40 times, until the state is failed.
    cutVlc.cutByTheServer();
    cutAvplayer.cut = cutMpv.cut = true;
    for (int step = 0; step < 40 && cutting.stateName() != QLatin1String("failed"); ++step)
        clock.advance(500ms);
    ASSERT_EQ(cutting.stateName(), QStringLiteral("failed"));
    // Every engine reads position 0 once stopped, so the sum is 0 while the time line below still
    // shows 83 of 180.
    EXPECT_EQ(cutVlc.position + cutAvplayer.position + cutMpv.position, 0) << "every engine stopped";
    EXPECT_EQ(player->elapsedText(), QStringLiteral("1:23"));
    EXPECT_EQ(player->durationText(), QStringLiteral("3:00"));
    // 83 seconds of 180.
    EXPECT_DOUBLE_EQ(player->progressFraction(), 83.0 / 180.0);

    // Retry plays it on from there; cut again, it still stands there.
    cutting.retry();
    clock.runDue();
    ASSERT_FALSE(cutVlc.loaded.isEmpty());
    EXPECT_EQ(cutVlc.loaded.last().startPosition, 83.0);
    for (int step = 0; step < 400 && cutting.stateName() != QLatin1String("failed"); ++step)
        clock.advance(500ms);
    ASSERT_EQ(cutting.stateName(), QStringLiteral("failed"));
    EXPECT_EQ(player->elapsedText(), QStringLiteral("1:23"));
    EXPECT_EQ(player->durationText(), QStringLiteral("3:00"));

    // Closing from the failure saves 83 and a history entry with the total of 180, and the
    // coordinator returns to idle.
    player->close();
    EXPECT_EQ(storage.moviePosition(film()), 83.0);
    const QList<WatchHistoryItem> history = storage.getWatchHistory();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].duration, 83.0);
    EXPECT_EQ(history[0].totalDuration, 180.0);
    EXPECT_EQ(cutting.stateName(), QStringLiteral("idle"));
}

// Outside full screen Escape closes the screen: navigation is cleared and full screen is not
// toggled. The saved position is checked after leave, when the screen goes.
TEST_F(MoviePlayerTest, EscapeClosesAndLeavingSaves)
{
    navigation.setPlayingMovie(film());
    RecordingEngine &active = play();
    playingAt(active, 120, 600);
    EXPECT_TRUE(player->handleKey(Qt::Key_Escape, QString()));
    EXPECT_FALSE(navigation.playingMovie().has_value());
    EXPECT_EQ(fullScreenToggles, 0);
    player->leave(); // the screen goes
    EXPECT_EQ(storage.moviePosition(film()), 120.0);
}

// Until TMDB answers, the catalogue name and the cover are shown; afterwards the TMDB title and
// backdrop are, and the newly found id 603 is stored for stream 4711.
TEST_F(MoviePlayerTest, TmdbDetailIsRememberedOnlyWhenFoundAfresh)
{
    TMDBMovieDetail detail;
    detail.id = 603;
    detail.title = QStringLiteral("The Dark Film");
    detail.backdropPath = QStringLiteral("/b.jpg");
    tmdbAnswer = detail;

    player->setMovie(film());
    player->start();
    EXPECT_EQ(player->displayTitle(), QStringLiteral("Kara Film")) << "the catalogue name until TMDB answers";
    EXPECT_EQ(player->backdropURL(), QStringLiteral("http://127.0.0.1/cover.jpg"));
    tmdbGate.open();
    settle();
    EXPECT_EQ(player->displayTitle(), QStringLiteral("The Dark Film"));
    EXPECT_EQ(player->backdropURL(), QStringLiteral("http://tmdb/w1280/b.jpg"));
    EXPECT_EQ(storage.tmdbIdForMovie(4711), 603);

    // A remembered id is asked for and never overwritten.
    storage.setTmdbIdForMovie(42, 4711);
    detail.id = 999;
    tmdbAnswer = detail;
    player->leave();
    player = std::make_unique<MoviePlayerController>(services());
    player->setMovie(film());
    player->start();
    EXPECT_EQ(tmdbRequests.last(), 42);
    tmdbGate.open();
    settle();
    EXPECT_EQ(storage.tmdbIdForMovie(4711), 42);

    // An answer after the screen has gone lands nowhere.
    storage.setTmdbIdForMovie(0, 4711);
    player->leave();
    player = std::make_unique<MoviePlayerController>(services());
    storage.removeMoviePosition(film());
    // A film with no remembered id, left before TMDB answers: nothing is stored for it and the
    // player keeps no detail.
    Movie fresh = film(5000);
    player->setMovie(fresh);
    player->start();
    player->leave();
    tmdbGate.open();
    settle();
    EXPECT_EQ(storage.tmdbIdForMovie(5000), std::nullopt);
    EXPECT_FALSE(player->tmdbDetail().has_value());
}

// A switch of the interface language while the film plays: the texts made
// here follow at once, and the TMDB texts, which came in the old language,
// are asked for again; only the answer in the newest language lands.
TEST_F(MoviePlayerTest, TheFilmTextsFollowASwitchOfTheInterfaceLanguage)
{
    TMDBMovieDetail detail;
    detail.id = 603;
    detail.title = QStringLiteral("Kara Film");
    detail.runtime = 128;
    tmdbAnswer = detail;
    tmdbOverviews = { { AppLanguage::turkish, QStringLiteral("Türkçe özet") },
        { AppLanguage::english, QStringLiteral("English overview") } };
    player->setMovie(film());
    player->start();
    tmdbGate.open();
    settle();
    ASSERT_EQ(player->displayRuntime(), QStringLiteral("2s 8dk"));
    ASSERT_EQ(player->displayOverview(), QStringLiteral("Türkçe özet"));

    QSignalSpy published(player.get(), &MoviePlayerController::detailsChanged);
    localization.setCurrentLanguage(AppLanguage::english);
    EXPECT_GE(published.count(), 1) << "the views are told";
    // The runtime is formed here, so it changes at once, before TMDB answers.
    EXPECT_EQ(player->displayRuntime(), QStringLiteral("2h 8m"));
    ASSERT_EQ(tmdbRequests.size(), 2) << "the detail is asked for in the new language";
    englishTmdbGate.open();
    settle();
    EXPECT_EQ(player->displayOverview(), QStringLiteral("English overview"));

    // The same language set again asks nothing.
    localization.setCurrentLanguage(AppLanguage::english);
    EXPECT_EQ(tmdbRequests.size(), 2);

    // Back and forth before TMDB answers: the English answer, older than
    // the Turkish one, arrives last and is dropped.
    localization.setCurrentLanguage(AppLanguage::turkish);
    localization.setCurrentLanguage(AppLanguage::english);
    localization.setCurrentLanguage(AppLanguage::turkish);
    ASSERT_EQ(tmdbRequests.size(), 5);
    // Opening the Turkish gate releases both pending Turkish requests.
    tmdbGate.open();
    settle();
    EXPECT_EQ(player->displayOverview(), QStringLiteral("Türkçe özet"));
    englishTmdbGate.open();
    settle();
    EXPECT_EQ(player->displayOverview(), QStringLiteral("Türkçe özet"));
    EXPECT_EQ(player->displayRuntime(), QStringLiteral("2s 8dk"));

    // After the screen went, a switch asks nothing.
    player->leave();
    localization.setCurrentLanguage(AppLanguage::english);
    EXPECT_EQ(tmdbRequests.size(), 5);
}

// The seek rules themselves are the player core's (PlayerCoreTest); the
// screen's going away drops a seek still gathering.
TEST_F(MoviePlayerTest, KeyboardSeeksGatherAndAreDroppedWhenTheScreenGoes)
{
    RecordingEngine &active = play();
    playingAt(active, 100, 600);
    active.log.clear();
    for (int press = 0; press < 3; ++press)
        EXPECT_TRUE(player->handleKey(Qt::Key_Right, QString()));
    EXPECT_EQ(player->keyboardSeek()->overlayText(), QStringLiteral("+30s"));
    clock.advance(400ms);
    EXPECT_EQ(active.log, QStringList { QStringLiteral("seek 130") });

    active.log.clear();
    player->handleKey(Qt::Key_Left, QString());
    player->leave();
    clock.advance(1s);
    EXPECT_FALSE(active.log.contains(QStringLiteral("seek 110")));
}

// While the film starts the centre button shows the loading indicator: the
// provider is asked, then an engine is tried; only a confirmed start makes
// it a play/pause button.
TEST_F(MoviePlayerTest, TheCentreButtonLoadsUntilTheStartIsConfirmed)
{
    info = film(4711, QStringLiteral("mkv"));
    player->setMovie(film(4711, std::nullopt));
    player->start();
    EXPECT_FALSE(player->isReady()) << "the provider is asked for the address";
    infoGate.open();
    settle();
    EXPECT_FALSE(player->isReady()) << "asked for, no engine yet";
    clock.runDue();
    ASSERT_TRUE(coordinator.activeKind());
    RecordingEngine &active = engine(*coordinator.activeKind());
    EXPECT_FALSE(player->isReady()) << "an engine is being tried";
    player->playPauseIfReady();
    EXPECT_FALSE(active.log.contains(QStringLiteral("pause")) || active.log.contains(QStringLiteral("play")));
    playingAt(active, 2, 600);
    EXPECT_TRUE(player->isReady());
    player->playPauseIfReady();
    EXPECT_EQ(active.log.last(), QStringLiteral("pause"));
}

TEST_F(MoviePlayerTest, VolumeIsHandedToEachNewlyActiveEngine)
{
    // A step of -0.6 leaves 0.4, and the first engine is given "volume 0.4" when it becomes
    // active.
    player->stepVolume(-0.6);
    EXPECT_NEAR(player->volume()->volume(), 0.4f, 1e-6);
    RecordingEngine &first = play();
    EXPECT_TRUE(first.log.contains(QStringLiteral("volume 0.4"))) << first.log.join(", ").toStdString();

    // The first engine never starts; the coordinator falls back.
    player->toggleMute();
    const PlayerKind firstKind = *coordinator.activeKind();
    clock.advance(60s);
    ASSERT_TRUE(coordinator.activeKind());
    ASSERT_NE(*coordinator.activeKind(), firstKind);
    RecordingEngine &second = engine(*coordinator.activeKind());
    EXPECT_TRUE(second.log.contains(QStringLiteral("volume 0"))) << "muted carries over";
}

// Full screen hides the sidebar, and the sidebar key does nothing there; "i" opens the full-screen
// panel, not the video info. Leaving full screen shows the sidebar again and closes that panel. A
// sidebar hidden before full screen stays hidden after; Escape in full screen toggles the window
// once instead of closing, and outside it "i" shows the video info.
TEST_F(MoviePlayerTest, FullScreenHidesTheSidePanelAndRemembersIt)
{
    EXPECT_TRUE(player->showSidebar());
    notifications.post(NotificationNames::windowDidEnterFullScreen);
    EXPECT_TRUE(player->isFullscreen());
    EXPECT_FALSE(player->showSidebar());
    player->handleKey(0, QStringLiteral("s"));
    EXPECT_FALSE(player->showSidebar()) << "the panel key does nothing in full screen";
    player->handleKey(0, QStringLiteral("i"));
    EXPECT_TRUE(player->showFullscreenPanel());
    EXPECT_FALSE(player->showVideoInfo());
    notifications.post(NotificationNames::windowDidExitFullScreen);
    EXPECT_TRUE(player->showSidebar());
    EXPECT_FALSE(player->showFullscreenPanel());

    player->handleKey(0, QStringLiteral("s"));
    EXPECT_FALSE(player->showSidebar());
    notifications.post(NotificationNames::windowDidEnterFullScreen);
    player->handleKey(Qt::Key_Escape, QString());
    EXPECT_EQ(fullScreenToggles, 1) << "Escape in full screen only leaves full screen";
    notifications.post(NotificationNames::windowDidExitFullScreen);
    EXPECT_FALSE(player->showSidebar()) << "hidden before, hidden after";
    player->handleKey(0, QStringLiteral("i"));
    EXPECT_TRUE(player->showVideoInfo());
}

TEST_F(MoviePlayerTest, TheElevenKeysAreHandled)
{
    // Space, the four arrows and the letters f, m, i, s and t are claimed; another letter and
    // Enter return false.
    const QList<std::pair<int, QString>> handled { { Qt::Key_Space, " " }, { Qt::Key_Left, "" },
        { Qt::Key_Right, "" }, { Qt::Key_Up, "" }, { Qt::Key_Down, "" }, { 0, "f" }, { 0, "m" }, { 0, "i" },
        { 0, "s" }, { 0, "t" } };
    for (const auto &[key, text] : handled)
        EXPECT_TRUE(player->handleKey(key, text)) << key << text.toStdString();
    EXPECT_FALSE(player->handleKey(Qt::Key_A, QStringLiteral("a")));
    EXPECT_FALSE(player->handleKey(Qt::Key_Enter, QString()));
}

TEST_F(MoviePlayerTest, TracksAreOfferedForLibvlcOrBeforeAnyEngine)
{
    // Before any engine is active, tracks are offered and "t" opens the selector; it is closed
    // again so the mpv check starts from closed.
    EXPECT_TRUE(player->offersTracks());
    player->handleKey(0, QStringLiteral("t"));
    EXPECT_TRUE(player->showTrackSelector());
    player->setShowTrackSelector(false);

    // With mpv chosen and active, no tracks are offered and "t" leaves the selector closed.
    settings.playerEngine = AppSettings::PlayerEngine::mpv;
    play();
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::mpv);
    EXPECT_FALSE(player->offersTracks());
    player->handleKey(0, QStringLiteral("t"));
    EXPECT_FALSE(player->showTrackSelector());
}

// A paused film keeps its controls even after three seconds of hover. After play they still show
// at 2.9 seconds; leaving hover and letting 100 ms more pass hides them, and toggleControls brings
// them back.
TEST_F(MoviePlayerTest, ControlsHideOnlyWhilePlaying)
{
    RecordingEngine &active = play();
    playingAt(active, 50, 600, false);
    player->handleHover(true);
    clock.advance(3s);
    EXPECT_TRUE(player->showControls()) << "a paused film keeps its controls";

    player->togglePlayPause();
    EXPECT_EQ(active.log.last(), QStringLiteral("play"));
    clock.advance(2900ms);
    EXPECT_TRUE(player->showControls());
    player->handleHover(false);
    clock.advance(100ms);
    EXPECT_FALSE(player->showControls());
    player->toggleControls();
    EXPECT_TRUE(player->showControls());
}

TEST_F(MoviePlayerTest, DimmingMiniPlayerAndSurfaceIdentities)
{
    // Each tap steps the dim level: 0.18, then 0.34, then back to 0.
    QList<double> levels;
    for (int press = 0; press < 3; ++press) {
        player->appearanceTapped();
        levels.append(player->videoDimLevel());
    }
    EXPECT_EQ(levels, (QList<double> { 0.18, 0.34, 0 }));

    player->setMovie(film(812));
    // The mini player has an identity before any address; the main surface has none, so the
    // backdrop shows.
    EXPECT_EQ(player->miniSurfaceIdentity(), QStringLiteral("812-active-pip-vlc"));
    EXPECT_EQ(player->surfaceIdentity(), QString()) << "no address yet: the backdrop shows";
    play(film(812));
    const QString main = player->surfaceIdentity();
    // The main identity is the stream id, the address and an engine suffix, and differs from the
    // mini player's. Opening the mini player hides the main picture; closing it restores the same
    // identity, so no new surface is built.
    EXPECT_TRUE(main.startsWith(QStringLiteral("812-http://127.0.0.1:18080/movie/demo/demo/812.mkv-")));
    EXPECT_NE(main, player->miniSurfaceIdentity());
    EXPECT_TRUE(player->showsPicture());
    player->togglePictureInPicture();
    EXPECT_FALSE(player->showsPicture()) << "the backdrop shows while the mini player is open";
    player->closeMiniPlayer();
    EXPECT_TRUE(player->showsPicture());
    EXPECT_EQ(player->surfaceIdentity(), main);
}

// Every identity the main surface is given while a film starts, in order:
// each one builds a surface, so a surface of an engine that does not play
// (libvlc's makes a window and the library itself) costs the first frame.
TEST_F(MoviePlayerTest, OnlyTheEngineThatPlaysGetsASurface)
{
    // Each chosen engine plays, and the main surface sees exactly two identities, empty then the
    // playing engine's, with suffix -mpv, -av or -vlc.
    const struct
    {
        AppSettings::PlayerEngine chosen;
        PlayerKind plays;
        const char *suffix;
    } cases[] = {
        { AppSettings::PlayerEngine::mpv, PlayerKind::mpv, "-mpv" },
        { AppSettings::PlayerEngine::avplayer, PlayerKind::avplayer, "-av" },
        { AppSettings::PlayerEngine::vlc, PlayerKind::vlc, "-vlc" },
    };
    for (const auto &c : cases) {
        settings.playerEngine = c.chosen;
        player = std::make_unique<MoviePlayerController>(services());
        player->setNavigation(&navigation);
        QStringList identities;
        // Records only changes, so repeated signals with the same identity count once.
        QObject::connect(player.get(), &MoviePlayerController::readingsChanged, player.get(), [&] {
            if (identities.isEmpty() || identities.last() != player->surfaceIdentity())
                identities.append(player->surfaceIdentity());
        });
        player->setMovie(film(812));
        player->start();
        EXPECT_TRUE(player->showsPicture()) << c.suffix;
        EXPECT_EQ(player->surfaceIdentity(), QString()) << c.suffix << ": asked for, no engine has it yet";
        clock.runDue();
        ASSERT_EQ(coordinator.activeKind(), c.plays) << c.suffix;
        const QString expected
            = QStringLiteral("812-http://127.0.0.1:18080/movie/demo/demo/812.mkv") + c.suffix;
        EXPECT_EQ(player->surfaceIdentity(), expected);
        EXPECT_EQ(identities, (QStringList { QString(), expected })) << c.suffix;
        player->leave();
    }

    // A fallback hands the picture from one engine's surface to the next.
    settings.playerEngine = AppSettings::PlayerEngine::vlc;
    player = std::make_unique<MoviePlayerController>(services());
    player->setNavigation(&navigation);
    QStringList suffixes;
    QObject::connect(player.get(), &MoviePlayerController::readingsChanged, player.get(), [&] {
        const QString identity = player->surfaceIdentity();
        // The suffix runs from the last '-' to the end; empty identities are skipped.
        const QString suffix = identity.mid(identity.lastIndexOf(u'-'));
        if (!identity.isEmpty() && (suffixes.isEmpty() || suffixes.last() != suffix))
            suffixes.append(suffix);
    });
    play(film(812));
    const PlayerKind first = *coordinator.activeKind();
    clock.advance(PlaybackCoordinator::startLimit(ContentKind::movie, first) + 400ms);
    ASSERT_NE(coordinator.activeKind(), first) << "the first engine never started: another takes over";
    EXPECT_EQ(suffixes.size(), 2) << suffixes.join(u' ').toStdString();
    EXPECT_FALSE(player->surfaceIdentity().endsWith(suffixes.first()));
}

} // namespace
