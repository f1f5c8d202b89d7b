/*
 * Runs EpisodePlayerController from start to finish over recording engines, a PlaybackCoordinator
 * driven by a manual clock, in-memory preferences, keychain and storage, and coroutine answers for
 * provider information, TMDB series and TMDB episodes. Each of those answers logs its request and
 * waits on a ReleaseGate until the test opens it. The fixture hands all of this to the controller
 * through EpisodePlayerServices. open() sets the navigation's playing episode, opens and starts
 * the controller and runs due clock work so an engine loads. The tests then report playback,
 * advance the clock, raise the end flag or post notifications, and check what is shown, saved and
 * asked for.
 */
#include "app/screens/episodes/EpisodePlayerController.h"
#include "EndOfStreamFlag.h"
#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/shell/NavigationManager.h"
#include "shared/model/ZumliError.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/services/Analytics.h"
#include "tests/screens/player/RecordingEngine.h"
#include "tests/screens/player/ReleaseGate.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TestDirectories.h"

#include <QCoro/QCoroSignal>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Used as both the series id and its stream id, so it appears in preference keys, history ids and
// TMDB mappings as 500.
constexpr qint64 kSeriesId = 500;

// The server, user and password here are what address() rebuilds, because the client address
// service always answers nothing.
Playlist account(PlaylistType type = PlaylistType::xtreamCodes)
{
    return Playlist { .id = QUuid::createUuid(),
        .name = QStringLiteral("Ev"),
        .serverURL = QStringLiteral("http://127.0.0.1:18080"),
        .username = QStringLiteral("demo"),
        .password = QStringLiteral("demo"),
        .isActive = true,
        .createdAt = QDateTime::currentDateTimeUtc(),
        .playlistType = type,
        .m3uURL = std::nullopt };
}

// The id is season × 100 + number, so season 1, episode 2 is "102". The mkv extension matches the
// address() expectation.
Episode episode(qint64 season, qint64 num, QString title = {})
{
    Episode made;
    made.id = QString::number(season * 100 + num);
    made.num = num;
    made.title = std::move(title);
    made.containerExtension = QStringLiteral("mkv");
    return made;
}

// Season ids are "s" followed by the number.
Season season(qint64 number, int episodes)
{
    Season made;
    made.id = QStringLiteral("s%1").arg(number);
    made.seasonNumber = number;
    QList<Episode> list;
    for (int num = episodes; num >= 1; --num) // listed backwards on purpose
        list.append(episode(number, num));
    made.episodes = list;
    return made;
}

// The series' cover address is what history items and artwork fall back to when TMDB has no still.
Series series(QList<Season> seasons)
{
    Series made;
    made.id = QString::number(kSeriesId);
    made.streamId = kSeriesId;
    made.name = QStringLiteral("Kuzey");
    made.cover = QStringLiteral("http://127.0.0.1/series.jpg");
    made.seasons = std::move(seasons);
    return made;
}

// An answer reaches its waiting load through an event posted when it is
// given: once an event posted afterwards has run, the load has seen it.
bool answersDelivered()
{
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(&marker, [&] { reached = true; }, Qt::QueuedConnection);
    // Returns whether the queued marker call ran; callers assert on this before checking what the
    // answers changed.
    return waitUntil([&] { return reached; });
}

// The playlist-built address the controller is expected to give the engine for an episode.
QString address(const Episode &e)
{
    return QStringLiteral("http://127.0.0.1:18080/series/demo/demo/%1.mkv").arg(e.id);
}

// An episode player over fake engines, a manual clock, an in-memory store
// and fakes of the provider and TMDB whose answers the test releases.
struct EpisodePlayerTest : ::testing::Test
{
    TestDirectories directories;
    MemoryPreferences preferences;
    MemoryKeychain keychain;
    // Storage built on the in-memory preferences and keychain, writing into a test data directory.
    StorageService storage { preferences, keychain, directories.data() };
    ManualPlaybackClock clock;
    RecordingEngine avplayer { PlayerKind::avplayer };
    RecordingEngine vlc { PlayerKind::vlc };
    RecordingEngine mpv { PlayerKind::mpv };
    Analytics analytics { QStringLiteral("1.0 (1)") };
    AppSettings settings;
    // The coordinator reads settings through this lambda on each use, so changing `settings` in a
    // test changes which engine later attempts pick.
    PlaybackCoordinator coordinator { PlaybackCoordinator::Engines { &avplayer, &vlc, &mpv },
        [this] { return settings; }, analytics, clock };
    NotificationCenter notifications;
    NavigationManager navigation;
    // Given to the controller as its end-of-stream source, and lowered by the clearEndOfStream
    // service.
    EndOfStreamFlag ended;
    // Counts calls to the full-screen toggle service, since there is no real window to switch.
    int fullScreenToggles = 0;
    // Read by the language service and by the TMDB answers, which pick their gate and wording from
    // it when asked.
    AppLanguage language = AppLanguage::english;

    ReleaseGate infoGate;
    std::optional<Series> info; // none: the request fails
    // The series id of each provider information request, in the order they were asked.
    QList<qint64> infoRequests;
    // TMDB answers in the language it was asked in; questions asked in
    // Turkish wait on their own gates.
    ReleaseGate tmdbGate;
    ReleaseGate turkishTmdbGate;
    std::optional<TMDBSeriesDetail> tmdbAnswer;
    std::optional<TMDBSeriesDetail> turkishTmdbAnswer;
    // The TMDB id each series question was asked by; nullopt when the series has no id yet.
    QList<std::optional<qint64>> tmdbRequests;
    ReleaseGate episodeGate;
    ReleaseGate turkishEpisodeGate;
    QList<QString> episodeRequests; // "tmdb/season/episode"

    // Seasons of 3, 2 and 2 episodes, so S1E3 crosses into season 2 and S3E2 is the last episode.
    Series show = series({ season(1, 3), season(2, 2), season(3, 2) });
    // Tests that loop build a new controller for each case so no state carries over between cases.
    std::unique_ptr<EpisodePlayerController> player;

    // The current playlist and auto-play are saved before the controller exists, so it sees them
    // from its start.
    EpisodePlayerTest()
    {
        storage.setCurrentPlaylist(account());
        settings.autoPlay = true;
        storage.saveSettings(settings);
        player = std::make_unique<EpisodePlayerController>(services());
        player->setNavigation(&navigation);
    }

    EpisodePlayerServices services()
    {
        EpisodePlayerServices made;
        made.coordinator = &coordinator;
        made.storage = &storage;
        made.preferences = &preferences;
        made.notifications = &notifications;
        made.clock = &clock;
        // Always answers nothing, so every stream address comes from the current playlist.
        made.clientAddress = [](qint64, const Episode &) { return std::optional<QString>(); };
        made.seriesData.storage = &storage;
        made.seriesData.fetchSeriesInfo = [this](qint64 id) { return answerInfo(this, id); };
        // The series name and year arguments are ignored; only the TMDB id is logged and passed
        // on.
        made.seriesData.findSeriesDetail = [this](QString, std::optional<QString>, std::optional<qint64> id) {
            return answerTmdb(this, id);
        };
        made.seriesData.fetchEpisodeDetail
            = [this](qint64 id, qint64 s, qint64 e) { return answerEpisode(this, id, s, e); };
        made.stillURL = [](const QString &path) { return QUrl(QStringLiteral("http://tmdb/w1280") + path); };
        made.posterURL = [](const QString &path) { return QUrl(QStringLiteral("http://tmdb/w185") + path); };
        // The controller gets the flag as a plain QObject; clearEndOfStream lowers the same flag.
        made.endOfStream = [this]() -> QObject * { return &ended; };
        made.clearEndOfStream = [this] { ended.set(false); };
        // No libvlc player object is given.
        made.vlc = [] { return nullptr; };
        made.toggleWindowFullScreen = [this] { ++fullScreenToggles; };
        made.language = [this] { return language; };
        return made;
    }

    // Logs the id and waits for infoGate. With no `info` set it throws ZumliError, which is how a
    // failed provider request is acted out.
    static QCoro::Task<Series> answerInfo(EpisodePlayerTest *test, qint64 id)
    {
        test->infoRequests.append(id);
        co_await qCoro(&test->infoGate, &ReleaseGate::opened);
        if (!test->info)
            throw ZumliError(QStringLiteral("provider down"));
        co_return *test->info;
    }
    static QCoro::Task<std::optional<TMDBSeriesDetail>> answerTmdb(
        EpisodePlayerTest *test, std::optional<qint64> id)
    {
        test->tmdbRequests.append(id);
        const bool turkish = test->language == AppLanguage::turkish;
        // The language is read when the question is asked, so a question waits on its own
        // language's gate even if the language changes before an answer is released.
        co_await qCoro(turkish ? &test->turkishTmdbGate : &test->tmdbGate, &ReleaseGate::opened);
        // A copy: co_return moves from what it is given, and one gate may
        // release several questions.
        std::optional<TMDBSeriesDetail> answer = turkish ? test->turkishTmdbAnswer : test->tmdbAnswer;
        co_return answer;
    }
    // Answers with a name and a still path built from the season and episode numbers, e.g. "Name
    // 1x3" and "/still1x3.jpg" in English, or "Ad 1x3" in Turkish.
    static QCoro::Task<TMDBEpisodeDetail> answerEpisode(
        EpisodePlayerTest *test, qint64 id, qint64 s, qint64 e)
    {
        test->episodeRequests.append(QStringLiteral("%1/%2/%3").arg(id).arg(s).arg(e));
        const bool turkish = test->language == AppLanguage::turkish;
        co_await qCoro(turkish ? &test->turkishEpisodeGate : &test->episodeGate, &ReleaseGate::opened);
        TMDBEpisodeDetail detail;
        detail.name = QString::fromLatin1(turkish ? "Ad %1x%2" : "Name %1x%2").arg(s).arg(e);
        detail.stillPath = QStringLiteral("/still%1x%2.jpg").arg(s).arg(e);
        co_return detail;
    }

    RecordingEngine &engine(PlayerKind kind)
    {
        return kind == PlayerKind::avplayer ? avplayer : kind == PlayerKind::vlc ? vlc : mpv;
    }
    // Falls back to libvlc's engine when no engine is active.
    RecordingEngine &active() { return engine(coordinator.activeKind().value_or(PlayerKind::vlc)); }
    // Opens the screen on episode `num` of season `seasonNumber` and lets the
    // coordinator begin its first attempt.
    RecordingEngine &open(qint64 seasonNumber = 1, qint64 num = 1)
    {
        // Seasons are 1-based here, so seasonNumber must be 1 to 3.
        const Season &s = show.seasons->at(seasonNumber - 1);
        navigation.setPlayingEpisode(
            NavigationManager::PlayingEpisode { episode(seasonNumber, num), s, show });
        player->open(episode(seasonNumber, num), s, show);
        player->start();
        // The coordinator's first attempt only starts when due clock work runs.
        clock.runDue();
        EXPECT_TRUE(coordinator.activeKind().has_value());
        return active();
    }
    // The engine plays at `position` of `duration`; the coordinator confirms it.
    void playingAt(double position, double duration, bool isPlaying = true)
    {
        // Reports the position and advances 200 ms, which is enough for the coordinator to take
        // the report as confirmed playback.
        active().report(position, duration, isPlaying);
        clock.advance(200ms);
    }
    // Runs queued events so that answers released by a gate reach the controller.
    void settle() { pumpEvents(5); }
    QString playingId() const { return player->episode().id; }
};

} // namespace

TEST_F(EpisodePlayerTest, TheHandedOverPositionResumesOnceAndOnlyAboveTenSeconds)
{
    // The hand-over key is episode_start_position_<series>_<season>_<episode>.
    const QString key = EpisodePlayerController::startPositionKey(kSeriesId, 1, 2);
    EXPECT_EQ(key, QStringLiteral("episode_start_position_500_1_2"));
    const struct
    {
        QVariant stored;
        std::optional<double> start;
    } cases[] = { { 10.0, std::nullopt }, { 10.5, 10.5 }, { -1, std::nullopt }, { 0.0, std::nullopt },
        { QVariant(), std::nullopt }, { QStringLiteral("soon"), std::nullopt } };
    for (const auto &c : cases) {
        player = std::make_unique<EpisodePlayerController>(services());
        player->setNavigation(&navigation);
        // Cleared so the size check counts only this case's load.
        vlc.loaded.clear();
        // The invalid QVariant case stores nothing, which covers the case where there is no key at
        // all.
        if (c.stored.isValid())
            preferences.setValue(key, c.stored);
        open(1, 2);
        ASSERT_EQ(vlc.loaded.size(), 1);
        const PlaybackRequest request = vlc.loaded.last();
        EXPECT_EQ(request.id, QStringLiteral("102"));
        EXPECT_EQ(request.streamURL, address(episode(1, 2)));
        EXPECT_EQ(request.contentKind, ContentKind::episode);
        EXPECT_EQ(request.startPosition, c.start) << c.stored.toString().toStdString();
        // The key is removed whether or not its value was used, so a second open of the screen
        // never resumes from it.
        EXPECT_FALSE(preferences.contains(key)) << "the hand-over is consumed";
        EXPECT_FALSE(player->isLoading());
        player->leave();
    }
}

TEST_F(EpisodePlayerTest, WithoutAnAddressNothingPlaysAndTheScreenKeepsLoading)
{
    // With no playlist and no client answer there is no address. The coordinator never starts, the
    // screen keeps loading and the stream address stays empty.
    storage.setCurrentPlaylist(std::nullopt);
    player->open(episode(1, 1), show.seasons->at(0), show);
    player->start();
    clock.runDue();
    EXPECT_FALSE(coordinator.activeKind().has_value());
    EXPECT_TRUE(player->isLoading());
    EXPECT_TRUE(player->streamURL().isEmpty());
}

TEST_F(EpisodePlayerTest, LeavingSavesPositionPast30sAndHistoryPast60s)
{
    const struct
    {
        double position;
        double duration;
        bool savesPosition;
        bool addsHistory;
    } cases[] = { { 30, 1200, false, false }, { 45, 1200, true, false }, { 90, 0, false, true },
        { 90, 1200, true, true } };
    for (const auto &c : cases) {
        // Both history and positions are wiped between cases so each case sees only its own saves.
        storage.clearWatchHistory();
        storage.removeEpisodePositions(QString::number(kSeriesId));
        player = std::make_unique<EpisodePlayerController>(services());
        player->setNavigation(&navigation);
        open(2, 1);
        playingAt(c.position, c.duration);
        player->close();
        EXPECT_EQ(storage.episodePosition(kSeriesId, 2, 1).has_value(), c.savesPosition) << c.position;
        const QList<WatchHistoryItem> history = storage.getWatchHistory();
        ASSERT_EQ(history.size(), c.addsHistory ? 1 : 0) << c.position;
        if (c.addsHistory) {
            const WatchHistoryItem &item = history.first();
            EXPECT_EQ(item.id, QStringLiteral("episode_500_2_1"));
            EXPECT_EQ(item.itemType, WatchHistoryItem::ItemType::series);
            // History titles read "<series> - Season <n> Episode <m>".
            EXPECT_EQ(item.title, QStringLiteral("Kuzey - Season 2 Episode 1"));
            EXPECT_EQ(item.duration, c.position);
            // A length of 0 is stored as no total length.
            EXPECT_EQ(item.totalDuration, c.duration > 0 ? std::optional<double>(c.duration) : std::nullopt);
            EXPECT_EQ(item.imageURL, QStringLiteral("http://127.0.0.1/series.jpg"));
            EXPECT_EQ(item.itemId, QStringLiteral("500"));
        }
        EXPECT_FALSE(coordinator.activeKind().has_value()) << "playback stopped";
        EXPECT_FALSE(navigation.playingEpisode().has_value()) << "the back button closes the screen";
        // The screen going away afterwards saves nothing more.
        storage.clearWatchHistory();
        // Leaving after close must not save a second time.
        player->leave();
        EXPECT_TRUE(storage.getWatchHistory().isEmpty());
    }
}

// An episode the server cuts for good ends in the failure: its stopped
// engine reads 0 of 0, yet the seek bar keeps where it was seen playing and
// its length, and closing saves that place.
TEST_F(EpisodePlayerTest, AnEpisodeThatEndsInTheFailureKeepsItsPlaceAndClosingSavesIt)
{
    CuttableEngine cutAvplayer { PlayerKind::avplayer };
    CuttableEngine cutVlc { PlayerKind::vlc };
    CuttableEngine cutMpv { PlayerKind::mpv };
    // A separate coordinator over engines that can be cut, given to a new controller in place of
    // the fixture's coordinator.
    PlaybackCoordinator cutting { PlaybackCoordinator::Engines { &cutAvplayer, &cutVlc, &cutMpv },
        [this] { return settings; }, analytics, clock };
    EpisodePlayerServices made = services();
    made.coordinator = &cutting;
    player = std::make_unique<EpisodePlayerController>(made);
    player->setNavigation(&navigation);
    const Season &first = show.seasons->at(0);
    navigation.setPlayingEpisode(NavigationManager::PlayingEpisode { episode(1, 2), first, show });
    player->open(episode(1, 2), first, show);
    player->start();
    clock.runDue();
    ASSERT_EQ(cutting.activeKind(), PlayerKind::vlc);
    // One report per second from 40 to 75, so the last place seen playing is 75 of 1200.
    for (int second = 40; second <= 75; ++second) {
        cutVlc.report(second, 1200, true);
        clock.advance(1s);
    }
    ASSERT_EQ(cutting.stateName(), QStringLiteral("playing"));

    cutVlc.cutByTheServer();
    // The other engines are cut as well, so every fallback also fails and the coordinator ends up
    // "failed".
    cutAvplayer.cut = cutMpv.cut = true;
    // Advances at most 40 half-seconds, 20 s in all, stopping early once the coordinator fails.
    for (int step = 0; step < 40 && cutting.stateName() != QLatin1String("failed"); ++step)
        clock.advance(500ms);
    ASSERT_EQ(cutting.stateName(), QStringLiteral("failed"));
    EXPECT_EQ(player->currentTime(), 75.0);
    EXPECT_EQ(player->duration(), 1200.0);
    // 75 seconds is shown as "1:15" in minutes and seconds.
    EXPECT_EQ(player->elapsedText(), QStringLiteral("1:15"));

    player->close();
    EXPECT_EQ(storage.episodePosition(kSeriesId, 1, 2), 75.0);
    const QList<WatchHistoryItem> history = storage.getWatchHistory();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().duration, 75.0);
    EXPECT_EQ(history.first().totalDuration, 1200.0);
}

// The seek rules are the player core's (PlayerCoreTest): the screen's keys
// reach them.
TEST_F(EpisodePlayerTest, ArrowPressesReachTheSharedSeek)
{
    open();
    playingAt(100, 1200);
    vlc.log.clear();
    // Two Right presses add up to +20 s, and after 400 ms a single seek to 120 (100 + 20) is sent.
    player->handleKey(Qt::Key_Right, QString());
    player->handleKey(Qt::Key_Right, QString());
    EXPECT_EQ(player->keyboardSeek()->overlayText(), QStringLiteral("+20s"));
    clock.advance(400ms);
    EXPECT_EQ(vlc.log.filter(QStringLiteral("seek")), QStringList { QStringLiteral("seek 120") });
    player->seekBackward10();
    // The backward seek acts at once, from 120 to 110.
    EXPECT_EQ(vlc.log.last(), QStringLiteral("seek 110"));
}

TEST_F(EpisodePlayerTest, TheScreensVolumeReachesEveryEngineThatBecomesActive)
{
    player->open(episode(1, 1), show.seasons->at(0), show);
    // Down and M are pressed before start, so the volume and mute are set before any engine
    // exists.
    player->handleKey(Qt::Key_Down, QString());
    player->handleKey(Qt::Key_M, QStringLiteral("m"));
    EXPECT_TRUE(player->volume()->isMuted());
    player->start();
    clock.runDue();
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::vlc);
    EXPECT_EQ(vlc.heardVolume, 0.0f) << "a muted screen starts its engine muted";

    // libvlc does not start in time: the coordinator falls back to libmpv,
    // whose fresh load would otherwise play at full volume.
    mpv.heardVolume = 1.0f;
    // Advancing past libvlc's start limit for an episode, plus 400 ms, makes the coordinator fall
    // back to libmpv.
    clock.advance(PlaybackCoordinator::startLimit(ContentKind::episode, PlayerKind::vlc) + 400ms);
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::mpv);
    EXPECT_EQ(mpv.heardVolume, 0.0f);

    player->toggleMute();
    // Unmuting brings back the level left after the Down press, 0.9.
    EXPECT_NEAR(mpv.heardVolume, 0.9f, 1e-6);
}

TEST_F(EpisodePlayerTest, TheEndOfAnEpisodeCountsDownIntoTheNext)
{
    open(1, 2);
    // At 1190 of 1200 with the end flag raised, a 10 s countdown starts, headed by the next
    // episode's number.
    playingAt(1190, 1200);
    ended.set(true);
    ASSERT_TRUE(player->showAutoPlayOverlay());
    EXPECT_EQ(player->autoPlay()->secondsLeft(), 10);
    EXPECT_EQ(player->nextEpisodeHeading(), QStringLiteral("Episode 3"));
    // Each second takes one from the count while 102 keeps playing.
    for (int left = 9; left >= 1; --left) {
        clock.advance(1s);
        EXPECT_EQ(player->autoPlay()->secondsLeft(), left);
        EXPECT_EQ(playingId(), QStringLiteral("102"));
    }
    // At zero, 103 plays: the end flag is lowered, the load carries no start position, navigation
    // follows and the ended episode's place, 1190, is saved.
    clock.advance(1s);
    EXPECT_FALSE(player->showAutoPlayOverlay());
    EXPECT_EQ(playingId(), QStringLiteral("103"));
    EXPECT_FALSE(ended.playbackEnded()) << "the end is taken down";
    clock.runDue();
    EXPECT_EQ(active().loaded.last().streamURL, address(episode(1, 3)));
    EXPECT_EQ(active().loaded.last().startPosition, std::nullopt);
    ASSERT_TRUE(navigation.playingEpisode().has_value());
    EXPECT_EQ(navigation.playingEpisode()->episode.id, QStringLiteral("103"));
    EXPECT_EQ(storage.episodePosition(kSeriesId, 1, 2), 1190) << "the ended episode was saved";
}

TEST_F(EpisodePlayerTest, CancellingOrLeavingStopsTheCountdown)
{
    const struct
    {
        const char *name;
        std::chrono::milliseconds after;
        bool leaves;
    } cases[] = { { "cancel at 4", 6s, false }, { "screen leaves", 3s, true } };
    for (const auto &c : cases) {
        player = std::make_unique<EpisodePlayerController>(services());
        player->setNavigation(&navigation);
        ended.set(false);
        open(1, 1);
        playingAt(1200, 1200);
        ended.set(true);
        ASSERT_TRUE(player->showAutoPlayOverlay()) << c.name;
        clock.advance(c.after);
        if (c.leaves)
            player->leave();
        else
            player->cancelAutoPlay();
        EXPECT_FALSE(player->showAutoPlayOverlay()) << c.name;
        clock.advance(20s);
        EXPECT_EQ(playingId(), QStringLiteral("101")) << c.name;
        // Cancelling lowers the end flag, so raising it again starts a new count from 10.
        if (!c.leaves) {
            EXPECT_FALSE(ended.playbackEnded()) << "a later end can count down again";
            ended.set(true);
            EXPECT_EQ(player->autoPlay()->secondsLeft(), 10);
            EXPECT_TRUE(player->showAutoPlayOverlay());
        }
        player->leave();
    }
}

TEST_F(EpisodePlayerTest, NoCountdownWithoutTheSettingOrWhileAnotherEngineEnds)
{
    const struct
    {
        const char *name;
        bool autoPlay;
        AppSettings::PlayerEngine engine;
    } cases[] = { { "auto-play off", false, AppSettings::PlayerEngine::automatic },
        { "platform engine plays", true, AppSettings::PlayerEngine::avplayer },
        { "libmpv plays", true, AppSettings::PlayerEngine::mpv } };
    for (const auto &c : cases) {
        // A fresh AppSettings so one case's engine choice does not carry into the next.
        settings = AppSettings();
        settings.autoPlay = c.autoPlay;
        settings.playerEngine = c.engine;
        storage.saveSettings(settings);
        player = std::make_unique<EpisodePlayerController>(services());
        player->setNavigation(&navigation);
        ended.set(false);
        open(1, 1);
        playingAt(1200, 1200);
        ended.set(true);
        EXPECT_FALSE(player->showAutoPlayOverlay()) << c.name;
        EXPECT_FALSE(player->autoPlay()->isRunning()) << c.name;
        player->leave();
    }
}

TEST_F(EpisodePlayerTest, PlayNowAndTheLastEpisode)
{
    open(1, 1);
    ended.set(true);
    clock.advance(3s);
    // Playing the next episode during the count plays 102 and stops the countdown, so nothing more
    // plays after 20 s.
    player->playNextEpisode();
    EXPECT_EQ(playingId(), QStringLiteral("102"));
    EXPECT_FALSE(player->autoPlay()->isRunning());
    clock.advance(20s);
    EXPECT_EQ(playingId(), QStringLiteral("102")) << "the stopped countdown plays nothing more";

    player->leave();
    player = std::make_unique<EpisodePlayerController>(services());
    player->setNavigation(&navigation);
    // S3E2 is the last episode: there is no next, ending starts no count, and N is taken but the
    // playing episode stays 302.
    open(3, 2);
    EXPECT_FALSE(player->hasNextEpisode());
    ended.set(true);
    EXPECT_FALSE(player->showAutoPlayOverlay());
    EXPECT_FALSE(player->autoPlay()->isRunning());
    EXPECT_TRUE(player->handleKey(Qt::Key_N, QStringLiteral("n")));
    EXPECT_EQ(playingId(), QStringLiteral("302"));
}

// Every identity the stage's surface is given from the screen's start
// through two switches, in order: each one builds a surface, so a surface of
// an engine that does not play (libvlc's makes a window and the library
// itself) costs every next episode's first frame.
TEST_F(EpisodePlayerTest, OnlyTheEngineThatPlaysGetsTheStagesSurface)
{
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
        player = std::make_unique<EpisodePlayerController>(services());
        player->setNavigation(&navigation);
        QStringList identities;
        // Records the surface identity after each reading change, skipping repeats, so the list
        // shows each value the stage was given.
        QObject::connect(player.get(), &EpisodePlayerController::readingsChanged, player.get(), [&] {
            if (identities.isEmpty() || identities.last() != player->surfaceIdentity())
                identities.append(player->surfaceIdentity());
        });
        ASSERT_EQ(open(1, 1).kind(), c.plays) << c.suffix;
        player->playNextEpisode();
        // Straight after asking for the next episode the identity is empty, because no engine has
        // loaded it yet.
        EXPECT_EQ(player->surfaceIdentity(), QString()) << c.suffix << ": asked for, no engine has it yet";
        clock.runDue();
        player->playNextEpisode();
        clock.runDue();
        ASSERT_EQ(coordinator.activeKind(), c.plays) << c.suffix;
        // An identity is "<id>-<address><engine suffix>". The expected list alternates an empty
        // value with the identity of the single engine that plays each of 101, 102 and 103.
        const auto address = [&](int num) {
            return QStringLiteral("10%1-http://127.0.0.1:18080/series/demo/demo/10%1.mkv").arg(num)
                + c.suffix;
        };
        EXPECT_EQ(
            identities, (QStringList { QString(), address(1), QString(), address(2), QString(), address(3) }))
            << c.suffix;
        player->leave();
    }
}

TEST_F(EpisodePlayerTest, CrossingIntoTheNextSeasonFollowsThatSeason)
{
    // From S1E3 the next episode is S2E1. The playing season, the selected season and navigation
    // all move to season 2, so the one after that is S2E2.
    open(1, 3);
    player->playNextEpisode();
    EXPECT_EQ(playingId(), QStringLiteral("201"));
    EXPECT_EQ(player->season().seasonNumber, 2);
    ASSERT_TRUE(player->selectedSeason().has_value());
    EXPECT_EQ(player->selectedSeason()->seasonNumber, 2);
    EXPECT_EQ(navigation.playingEpisode()->season.seasonNumber, 2) << "the episode goes with its own season";
    player->playNextEpisode();
    EXPECT_EQ(playingId(), QStringLiteral("202")) << "the next of S2E1 is S2E2, not a season later";
    player->playNextEpisode();
    EXPECT_EQ(playingId(), QStringLiteral("301"));
}

TEST_F(EpisodePlayerTest, SidePanelRowsStartEpisodesFromTheirBeginning)
{
    open(1, 1);
    playingAt(300, 1200);
    // Showing season 3 in the side panel lists 301 and 302, and neither row is marked current
    // while S1E1 plays.
    player->selectSeason(3);
    EpisodeRowsModel *rows = player->episodeRows();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->data(rows->index(0), EpisodeRowsModel::EpisodeIdRole).toString(), QStringLiteral("301"));
    EXPECT_FALSE(rows->data(rows->index(0), EpisodeRowsModel::IsCurrentRole).toBool());
    // A stored hand-over for S3E2 of 500 must be ignored when the episode is started from a row.
    preferences.setNumber(EpisodePlayerController::startPositionKey(kSeriesId, 3, 2), 500);

    // Row 1 of the shown season is S3E2. S1E1's place, 300, is saved before the switch.
    player->playEpisodeAt(1);
    EXPECT_EQ(storage.episodePosition(kSeriesId, 1, 1), 300) << "the previous episode is saved first";
    EXPECT_EQ(playingId(), QStringLiteral("302"));
    EXPECT_EQ(player->season().seasonNumber, 3);
    EXPECT_TRUE(rows->data(rows->index(1), EpisodeRowsModel::IsCurrentRole).toBool());
    clock.runDue();
    EXPECT_EQ(active().loaded.last().startPosition, std::nullopt) << "no resume inside the screen";

    const int loads = int(active().loaded.size());
    // Choosing the row that is already playing loads nothing.
    player->playEpisodeAt(1);
    clock.runDue();
    EXPECT_EQ(active().loaded.size(), loads) << "the playing row does nothing";
}

TEST_F(EpisodePlayerTest, SeriesInformationRepointsTheSelectedSeason)
{
    open(2, 1);
    ASSERT_EQ(infoRequests, QList<qint64> { kSeriesId });
    player->selectSeason(3);
    // The loaded information has seasons 1 and 3, with six episodes in season 3. The selected
    // season is replaced by the loaded one, and there are two chips.
    Series loaded = series({ season(1, 3), season(3, 6) });
    info = loaded;
    infoGate.open();
    settle();
    EXPECT_EQ(player->selectedSeason()->episodes->size(), 6) << "the chosen season gains the loaded episodes";
    EXPECT_EQ(player->seasonChips()->rowCount(), 2);
    EXPECT_FALSE(player->seriesData().isLoadingSeriesInfo());

    player->leave();
    player = std::make_unique<EpisodePlayerController>(services());
    player->setNavigation(&navigation);
    // With no `info` the request throws, so the record's three seasons stay as they were.
    info.reset();
    open(2, 1);
    infoGate.open();
    settle();
    EXPECT_EQ(player->seasonChips()->rowCount(), 3) << "a failed request keeps the record's seasons";
    EXPECT_FALSE(player->seriesData().isLoadingSeriesInfo());
}

TEST_F(EpisodePlayerTest, AnM3UPlaylistIsNotAskedForProviderInformation)
{
    // With an m3u playlist no provider information is requested, but TMDB is still asked once.
    storage.setCurrentPlaylist(account(PlaylistType::m3u));
    open(1, 1);
    EXPECT_TRUE(infoRequests.isEmpty());
    EXPECT_FALSE(player->seriesData().isLoadingSeriesInfo());
    EXPECT_EQ(tmdbRequests.size(), 1) << "TMDB is still asked";
}

TEST_F(EpisodePlayerTest, EpisodeDetailsFollowEverySwitch)
{
    TMDBSeriesDetail found;
    found.id = 77;
    found.name = QStringLiteral("Kuzey (TMDB)");
    tmdbAnswer = found;
    // The series is asked for by its TMDB id 66. The answer's id, 77, is remembered for the series
    // and used for every episode request.
    show.tmdbId = 66;
    open(1, 1);
    EXPECT_EQ(tmdbRequests, (QList<std::optional<qint64>> { 66 }));
    tmdbGate.open();
    settle();
    EXPECT_EQ(storage.tmdbIdForSeries(kSeriesId), 77) << "the found id is remembered";
    EXPECT_EQ(episodeRequests, QStringList { "77/1/1" });
    episodeGate.open();
    settle();
    // The title becomes "Season <n> Episode <m>: <name>", and the artwork uses the still at the
    // w1280 size.
    EXPECT_EQ(player->episodeTitle(), QStringLiteral("Season 1 Episode 1: Name 1x1"));
    EXPECT_EQ(player->artworkURL(), QStringLiteral("http://tmdb/w1280/still1x1.jpg"));

    player->playNextEpisode();
    EXPECT_EQ(player->episodeTitle(), QStringLiteral("Season 1 Episode 2")) << "the old name is gone at once";
    // With no details yet, the title has no name and the artwork falls back to the series cover.
    EXPECT_EQ(player->artworkURL(), QStringLiteral("http://127.0.0.1/series.jpg"));
    player->playNextEpisode();
    EXPECT_EQ(episodeRequests, QStringList({ "77/1/1", "77/1/2", "77/1/3" }));
    episodeGate.open(); // both answers arrive; only the playing episode's lands
    settle();
    EXPECT_EQ(player->episodeTitle(), QStringLiteral("Season 1 Episode 3: Name 1x3"));
    // Only the playing episode's answer is kept, even though the answer for 1x2 arrived too.
    EXPECT_FALSE(player->seriesData().isLoadingTMDB());
}

// A switch of the interface language asks TMDB again for the series and
// the playing episode while playback goes on; answers to older questions,
// in the old language, are dropped.
TEST_F(EpisodePlayerTest, ALanguageSwitchAsksTmdbAgainAndTheNewestAnswerLands)
{
    // Builds a TMDB answer with id 77 and the given overview.
    const auto described = [](const QString &overview) {
        TMDBSeriesDetail found;
        found.id = 77;
        found.name = QStringLiteral("Kuzey (TMDB)");
        found.overview = overview;
        return found;
    };
    // Changes the language the services report, then posts the change notification the controller
    // listens for.
    const auto switchTo = [this](AppLanguage to) {
        language = to;
        notifications.post(NotificationNames::languageDidChange);
    };
    tmdbAnswer = described(QStringLiteral("A family up north"));
    turkishTmdbAnswer = described(QStringLiteral("Kuzeyde bir aile"));
    show.tmdbId = 66;
    // Starting in Turkish, the first series question (by 66) waits on the Turkish gate.
    language = AppLanguage::turkish;
    open(1, 2);
    turkishTmdbGate.open();
    // Once the Turkish series answer lands, the first episode question is asked and the
    // description is in Turkish.
    ASSERT_TRUE(waitUntil([&] { return episodeRequests.size() == 1; }));
    EXPECT_EQ(player->seriesDescription().toString(), QStringLiteral("Kuzeyde bir aile"));
    // The Turkish episode answer is still on its way when the language changes.

    switchTo(AppLanguage::english);
    // The new question uses the id already found, 77, and TMDB loading is shown again.
    ASSERT_EQ(tmdbRequests, (QList<std::optional<qint64>> { 66, 77 })) << "asked by the id found";
    EXPECT_TRUE(player->seriesData().isLoadingTMDB());
    switchTo(AppLanguage::turkish);
    switchTo(AppLanguage::english);
    // Four series questions so far: 66 in Turkish, then 77 in English, Turkish and English.
    ASSERT_EQ(tmdbRequests.size(), 4);
    tmdbGate.open(); // the first English answer is outdated by the second
    ASSERT_TRUE(waitUntil([&] { return episodeRequests.size() == 2; }));
    episodeGate.open();
    // Waiting until loading ends ensures the English episode answer has landed.
    ASSERT_TRUE(waitUntil([&] { return !player->seriesData().isLoadingTMDB(); }));
    EXPECT_EQ(player->episodeTitle(), QStringLiteral("Season 1 Episode 2: Name 1x2"));
    EXPECT_EQ(player->seriesDescription().toString(), QStringLiteral("A family up north"));

    // The Turkish answers arrive last and change nothing.
    turkishTmdbGate.open();
    turkishEpisodeGate.open();
    // After both Turkish answers are delivered, neither the description nor the title changes, and
    // no new episode question is asked.
    ASSERT_TRUE(answersDelivered());
    EXPECT_EQ(player->seriesDescription().toString(), QStringLiteral("A family up north"));
    EXPECT_EQ(player->episodeTitle(), QStringLiteral("Season 1 Episode 2: Name 1x2"));
    EXPECT_EQ(episodeRequests.size(), 2);
    EXPECT_EQ(playingId(), QStringLiteral("102")) << "the episode plays on";
    EXPECT_EQ(infoRequests.size(), 1) << "the provider is not asked again";

    // After leaving, a language change asks TMDB nothing more.
    player->leave();
    switchTo(AppLanguage::turkish);
    EXPECT_EQ(tmdbRequests.size(), 4) << "a screen that has gone asks nothing";
}

TEST_F(EpisodePlayerTest, TmdbDetailsAfterTheScreenHasGoneChangeNothing)
{
    TMDBSeriesDetail found;
    found.id = 77;
    found.name = QStringLiteral("Kuzey (TMDB)");
    tmdbAnswer = found;
    // The screen leaves before TMDB answers. The late answer changes neither the series name nor
    // asks for episode details, but the id mapping is still stored.
    open(1, 1);
    player->leave();
    tmdbGate.open();
    settle();
    EXPECT_EQ(player->seriesName(), QStringLiteral("Kuzey"));
    EXPECT_TRUE(episodeRequests.isEmpty());
    EXPECT_EQ(storage.tmdbIdForSeries(kSeriesId), 77) << "the mapping is still kept";
}

TEST_F(EpisodePlayerTest, KeysAreAllHandledAndFollowTheScreensState)
{
    open(1, 1);
    playingAt(100, 1200);
    const struct
    {
        int key;
        const char *text;
    } keys[] = { { Qt::Key_Space, "" }, { Qt::Key_Left, "" }, { Qt::Key_Right, "" }, { Qt::Key_Up, "" },
        { Qt::Key_Down, "" }, { Qt::Key_F, "f" }, { Qt::Key_M, "m" }, { Qt::Key_I, "i" }, { Qt::Key_S, "s" },
        { Qt::Key_T, "t" }, { Qt::Key_N, "n" }, { Qt::Key_Escape, "" } };
    // Each listed key returns true when handled. Escape comes last because it closes the screen
    // when not in full screen.
    for (const auto &k : keys)
        EXPECT_TRUE(player->handleKey(k.key, QString::fromLatin1(k.text))) << k.key;
    // X is not a screen key, so it is not taken.
    EXPECT_FALSE(player->handleKey(Qt::Key_X, QStringLiteral("x")));
    EXPECT_FALSE(navigation.playingEpisode().has_value()) << "Escape outside full screen closes";
}

TEST_F(EpisodePlayerTest, FullScreenHidesTheSidePanelAndRemembersIt)
{
    open(1, 1);
    // The controller learns of full screen only from this notification, and in full screen the
    // side panel is hidden.
    notifications.post(NotificationNames::windowDidEnterFullScreen);
    settle();
    EXPECT_TRUE(player->isFullscreen());
    EXPECT_FALSE(player->showSidebar());
    player->handleKey(Qt::Key_S, QStringLiteral("s"));
    EXPECT_FALSE(player->showSidebar()) << "s does nothing in full screen";
    player->handleKey(Qt::Key_I, QStringLiteral("i"));
    EXPECT_TRUE(player->showFullscreenPanel());
    EXPECT_FALSE(player->showVideoInfo());
    player->handleKey(Qt::Key_Escape, QString());
    // In full screen, Escape only asks to leave full screen; the episode stays open.
    EXPECT_EQ(fullScreenToggles, 1) << "Escape in full screen only leaves it";
    EXPECT_TRUE(navigation.playingEpisode().has_value());
    notifications.post(NotificationNames::windowDidExitFullScreen);
    settle();
    EXPECT_FALSE(player->showFullscreenPanel());
    EXPECT_TRUE(player->showSidebar());

    // S hides the panel before the next full-screen round, and it stays hidden when full screen
    // ends.
    player->handleKey(Qt::Key_S, QStringLiteral("s"));
    notifications.post(NotificationNames::windowDidEnterFullScreen);
    notifications.post(NotificationNames::windowDidExitFullScreen);
    settle();
    EXPECT_FALSE(player->showSidebar()) << "a panel hidden before stays hidden";
}

TEST_F(EpisodePlayerTest, TrackKeyOnlyForLibvlcAndControlsHideOnlyWhilePlaying)
{
    settings.playerEngine = AppSettings::PlayerEngine::avplayer;
    open(1, 1);
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::avplayer);
    // Track choice is offered only for libvlc. With the platform engine, T is still taken but
    // shows no track selector.
    EXPECT_FALSE(player->offersTracks());
    EXPECT_TRUE(player->handleKey(Qt::Key_T, QStringLiteral("t")));
    EXPECT_FALSE(player->showTrackSelector());

    // While paused, hovering keeps the controls shown even after 4 s.
    playingAt(10, 100, false);
    player->handleHover(true);
    clock.advance(4s);
    EXPECT_TRUE(player->showControls()) << "paused: the controls stay";
    playingAt(10, 100, true);
    // While playing, the first toggle hides the controls and the second shows them again.
    player->toggleControls(); // hides
    EXPECT_FALSE(player->showControls());
    player->toggleControls();
    // The controls are still shown at 2.9 s and hidden by 3.1 s.
    clock.advance(2900ms);
    EXPECT_TRUE(player->showControls());
    clock.advance(200ms);
    EXPECT_FALSE(player->showControls());
}
