// A stream the server cuts while it plays: the stall detector's rules on a
// manual clock, and the coordinator reopening the stream (a live channel
// from now, a film where it stopped) on the same engine first and then on
// the next, with the stall text shown meanwhile.

#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/PlaybackFailureModel.h"
#include "app/playback/PlaybackLoadFailureReporting.h"
#include "app/playback/PlaybackPauseReporting.h"
#include "app/playback/PlaybackStallDetector.h"
#include "app/playback/StatusToastModel.h"
#include "shared/services/Analytics.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

using Reading = PlaybackStallDetector::Reading;

Reading playingAt(double position, double duration = 0)
{
    return Reading { position, duration, true, false, false };
}

TEST(PlaybackStallDetectorTest, AStreamThatStopsMovingIsStalledAfterTheLimit)
{
    ManualPlaybackClock clock;
    PlaybackStallDetector detector(clock, 5s);
    detector.reset();

    struct Step
    {
        const char *what;
        PlaybackClock::Duration after;
        Reading reading;
        bool stalled;
    };
    const Step steps[] = {
        { "first reading", 0ms, playingAt(10), false },
        { "moving", 1s, playingAt(11), false },
        { "frozen, still playing", 4900ms, playingAt(11), false },
        { "frozen for the limit", 100ms, playingAt(11), true },
        { "stays stalled", 1s, playingAt(11.01), true },
        { "moves again", 1s, playingAt(12), false },
        { "waiting for data", 3s, Reading { 12, 0, false, true, false }, false },
        { "waiting for data too long", 2s, Reading { 12, 0, false, true, false }, true },
    };
    for (const Step &step : steps) {
        clock.advance(step.after);
        EXPECT_EQ(detector.update(step.reading), step.stalled) << step.what;
    }
    EXPECT_EQ(detector.lastPosition(), 12);
    detector.update(Reading { 0, 0, false, true, false });
    EXPECT_EQ(detector.lastPosition(), 12) << "an engine between two streams reads 0";
}

TEST(PlaybackStallDetectorTest, APauseOrTheEndIsNoStallButHaltingHalfWayIs)
{
    const struct
    {
        const char *what;
        Reading reading;
        bool stalled;
    } cases[] = {
        { "paused on request", Reading { 40, 100, false, false, true }, false },
        { "a film standing at its end", Reading { 98, 100, false, false, false }, false },
        { "a film halted half way", Reading { 40, 100, false, false, false }, true },
        { "a live stream that ended", Reading { 40, 0, false, false, false }, true },
        { "a live stream frozen while playing", Reading { 40, 0, true, false, false }, true },
    };
    for (const auto &c : cases) {
        ManualPlaybackClock clock;
        PlaybackStallDetector detector(clock, 5s);
        detector.reset();
        detector.update(playingAt(39.5, c.reading.duration));
        clock.advance(500ms);
        detector.update(c.reading);
        clock.advance(6s);
        EXPECT_EQ(detector.update(c.reading), c.stalled) << c.what;
        detector.reset();
        EXPECT_FALSE(detector.isStalled()) << c.what;
    }
}

// An engine that tells its requested pauses apart; its readings are fields
// the test sets, as the real engines publish theirs.
class StallingEngine final : public PlaybackEngine, public PlaybackPauseReporting, public PlaybackLoadFailureReporting
{
public:
    explicit StallingEngine(PlayerKind kind) : m_kind(kind) { }

    PlayerKind kind() const override { return m_kind; }
    bool isPlaying() const override { return playing; }
    bool isBuffering() const override { return buffering; }
    double currentTime() const override { return position; }
    double duration() const override { return length; }
    float playbackRate() const override { return 1.0f; }
    float volume() const override { return 1.0f; }
    void load(const PlaybackRequest &request) override
    {
        loads.append(request);
        playing = false;
        buffering = true;
        position = 0;
        paused = false;
        failed = false;
        unreachableStart = false;
    }
    void pause() override
    {
        playing = false;
        paused = true;
    }
    void play() override
    {
        playing = true;
        paused = false;
    }
    void stop() override
    {
        playing = buffering = paused = failed = unreachableStart = false;
        ++stops;
    }
    void seek(double to) override { position = to; }
    void setVolume(float) override { }
    void setRate(float) override { }
    bool isPausedOnRequest() const override { return paused; }
    bool hasFailedToLoad() const override { return failed || unreachableStart; }
    bool cannotReachStart() const override { return unreachableStart; }

    // Plays at `at` (the start is confirmed at the next check).
    void playsAt(double at, double of = 0)
    {
        playing = true;
        buffering = false;
        position = at;
        length = of;
    }

    QList<PlaybackRequest> loads;
    int stops = 0;
    bool playing = false;
    bool buffering = false;
    bool paused = false;
    // The stream it was given failed (the server closed it).
    bool failed = false;
    // It plays, but from the beginning: it could not seek to where it was
    // opened and gave up.
    bool unreachableStart = false;
    double position = 0;
    double length = 0;

private:
    PlayerKind m_kind;
};

struct CoordinatorStallTest : ::testing::Test
{
    ManualPlaybackClock clock;
    StallingEngine avplayer { PlayerKind::avplayer };
    StallingEngine vlc { PlayerKind::vlc };
    StallingEngine mpv { PlayerKind::mpv };
    AppSettings settings;
    Analytics analytics { QStringLiteral("1.0 (1)") };
    PlaybackCoordinator coordinator { PlaybackCoordinator::Engines { &avplayer, &vlc, &mpv },
        [this] { return settings; }, analytics, clock };
    StatusToastModel toast { coordinator };
    PlaybackFailureModel failure { coordinator };

    static PlaybackRequest request(ContentKind kind, const QString &url)
    {
        PlaybackRequest made;
        made.id = QStringLiteral("42");
        made.title = QStringLiteral("Kanal");
        made.streamURL = url;
        made.contentKind = kind;
        return made;
    }
    // Plays on libvlc until the coordinator has confirmed it, then moves it
    // along for `seconds`, a second at a time.
    void playsOnVlcFor(double from, double of, int seconds)
    {
        clock.runDue();
        ASSERT_EQ(coordinator.activeKind(), PlayerKind::vlc);
        vlc.playsAt(from, of);
        clock.advance(200ms);
        ASSERT_EQ(coordinator.state().kind(), PlaybackCoordinator::CoordinatorState::Kind::playing);
        for (int second = 1; second <= seconds; ++second) {
            vlc.position = from + second;
            clock.advance(1s);
        }
    }
    // The server closes the stream libvlc plays and libvlc says so.
    void vlcStreamCut()
    {
        vlc.playing = false;
        vlc.failed = true;
        clock.advance(500ms);
    }
    bool isPlaying() const
    {
        return coordinator.state().kind() == PlaybackCoordinator::CoordinatorState::Kind::playing;
    }
};

// The server cuts a live channel: the picture stops with the engine still
// "playing". Within the limit the stall text shows and libvlc reconnects to
// the channel as it is now; once it plays again the text goes.
TEST_F(CoordinatorStallTest, ACutLiveChannelReconnectsWithTheStallTextShown)
{
    coordinator.play(request(ContentKind::liveChannel, QStringLiteral("http://127.0.0.1/live/u/p/1.ts")));
    playsOnVlcFor(100, 0, 3);
    ASSERT_EQ(vlc.loads.size(), 1);

    // Cut: the position stands; the engine still says it plays.
    clock.advance(PlaybackCoordinator::stallLimit - 1s);
    EXPECT_EQ(vlc.loads.size(), 1) << "not yet";
    EXPECT_FALSE(toast.isShown());
    clock.advance(2s);
    clock.runDue();
    ASSERT_EQ(vlc.loads.size(), 2) << "reconnected on the same engine";
    EXPECT_EQ(vlc.loads.last().startPosition, std::nullopt) << "a live channel goes on from now";
    EXPECT_EQ(coordinator.state().kind(), PlaybackCoordinator::CoordinatorState::Kind::loading);
    EXPECT_TRUE(toast.isShown());
    EXPECT_EQ(toast.text(), PlaybackCoordinator::stallMessage());

    vlc.playsAt(1, 0);
    clock.advance(200ms);
    EXPECT_TRUE(isPlaying());
    EXPECT_FALSE(toast.isShown()) << "moving pictures again";
}

// A film cut half way ends on its own: it is reopened where it stopped; an
// engine that cannot bring it back hands over to the next, as a failed
// start does.
TEST_F(CoordinatorStallTest, ACutFilmReopensAtItsPositionAndFallsBackWhenTheEngineCannot)
{
    coordinator.play(request(ContentKind::movie, QStringLiteral("http://127.0.0.1/movie/u/p/7.mp4")));
    playsOnVlcFor(600, 7200, 4);
    // libvlc ends the film half way (not paused, not at its end).
    vlc.playing = false;
    clock.advance(PlaybackCoordinator::stallLimit + 500ms);
    ASSERT_EQ(vlc.loads.size(), 2);
    EXPECT_EQ(vlc.loads.last().startPosition, 604.0) << "reopened where it stopped";
    EXPECT_EQ(vlc.loads.last().streamURL, QStringLiteral("http://127.0.0.1/movie/u/p/7.mp4"));
    EXPECT_TRUE(toast.isShown());

    // libvlc never starts it again: the next engine takes it from there.
    clock.advance(PlaybackCoordinator::startLimit(ContentKind::movie, PlayerKind::vlc) + 200ms);
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::avplayer);
    ASSERT_EQ(avplayer.loads.size(), 1);
    EXPECT_EQ(avplayer.loads.last().startPosition, 604.0);
    EXPECT_EQ(toast.text(), PlaybackCoordinator::fallbackText(PlayerKind::vlc, PlayerKind::avplayer));
    avplayer.playsAt(604.2, 7200);
    clock.advance(200ms);
    EXPECT_TRUE(isPlaying());
    EXPECT_FALSE(toast.isShown());
}

// What is not a stall: a pause on request, however long; a film standing
// at its end; and no engine is reopened after the screen stopped.
TEST_F(CoordinatorStallTest, APauseTheEndOrAStopReopensNothing)
{
    coordinator.play(request(ContentKind::movie, QStringLiteral("http://127.0.0.1/movie/u/p/7.mp4")));
    playsOnVlcFor(10, 100, 2);
    vlc.pause();
    clock.advance(60s);
    EXPECT_EQ(vlc.loads.size(), 1) << "paused by the user";
    vlc.play();
    vlc.position = 99;
    clock.advance(1s);
    vlc.playing = false; // the film has ended
    clock.advance(60s);
    EXPECT_EQ(vlc.loads.size(), 1) << "ended at its end";

    coordinator.play(request(ContentKind::liveChannel, QStringLiteral("http://127.0.0.1/live/u/p/1.ts")));
    playsOnVlcFor(5, 0, 2);
    coordinator.stop();
    clock.advance(60s);
    EXPECT_EQ(vlc.loads.size(), 2);
    EXPECT_FALSE(toast.isShown());
}

// When every engine has been tried the failure shows, with its error.
TEST_F(CoordinatorStallTest, AStreamNoEngineCanBringBackEndsInTheFailure)
{
    settings.autoFallbackEnabled = false; // a live channel gets one engine
    coordinator.play(request(ContentKind::liveChannel, QStringLiteral("http://127.0.0.1/live/u/p/1.ts")));
    playsOnVlcFor(100, 0, 1);
    clock.advance(PlaybackCoordinator::stallLimit + 500ms);
    ASSERT_EQ(vlc.loads.size(), 2);
    clock.advance(PlaybackCoordinator::startLimit(ContentKind::liveChannel, PlayerKind::vlc) + 200ms);
    EXPECT_EQ(coordinator.state().kind(), PlaybackCoordinator::CoordinatorState::Kind::failed);
    EXPECT_EQ(coordinator.errorMessage(), PlaybackCoordinator::stallFailedMessage());
    EXPECT_EQ(avplayer.loads.size() + mpv.loads.size(), 0);
}

} // namespace

namespace {

// libvlc ends a film the server closes half way and says the stream
// failed: it is reopened at once, and a reopened stream that fails again
// (the server still cuts it) hands over to the next engine without waiting
// out libvlc's start limit.
TEST_F(CoordinatorStallTest, AStreamTheEngineSaysFailedIsReopenedAndLeftAtOnce)
{
    coordinator.play(request(ContentKind::movie, QStringLiteral("http://127.0.0.1/movie/u/p/7.mp4")));
    playsOnVlcFor(80, 180, 6);
    vlcStreamCut();
    ASSERT_EQ(vlc.loads.size(), 2) << "reopened without the stall wait";
    EXPECT_EQ(vlc.loads.last().startPosition, 86.0);
    EXPECT_TRUE(toast.isShown());

    vlc.failed = true; // the reopened stream is cut again
    clock.advance(400ms);
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::avplayer) << "not after libvlc's whole start limit";
    ASSERT_EQ(avplayer.loads.size(), 1);
    EXPECT_EQ(avplayer.loads.last().startPosition, 86.0);
    avplayer.playsAt(86.2, 180);
    clock.advance(200ms);
    EXPECT_TRUE(isPlaying());
    EXPECT_FALSE(toast.isShown());

    // Cut again before a reading of the reopened stream: it goes on from
    // where it was reopened, not from the beginning.
    avplayer.playing = false;
    avplayer.position = 0;
    avplayer.failed = true;
    clock.advance(500ms);
    ASSERT_EQ(avplayer.loads.size(), 2);
    EXPECT_EQ(avplayer.loads.last().startPosition, 86.0);
}

// An engine that plays a reopened film from its beginning because it
// cannot seek in the stream (Qt's player on a Matroska file over HTTP) and
// gives up going to the position: the film goes to another engine at that
// position, not back to the same one to start from the beginning again.
TEST_F(CoordinatorStallTest, AFilmTheEngineCannotSeekInGoesOnElsewhereWhereItStopped)
{
    coordinator.play(request(ContentKind::movie, QStringLiteral("http://127.0.0.1/movie/u/p/7.mp4")));
    playsOnVlcFor(80, 180, 6);
    vlcStreamCut();
    vlcStreamCut(); // libvlc cannot bring it back: the platform player is next
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::avplayer);
    ASSERT_EQ(avplayer.loads.size(), 1);
    EXPECT_EQ(avplayer.loads.last().startPosition, 86.0);
    avplayer.playsAt(0.5, 180);
    clock.advance(200ms);
    ASSERT_TRUE(isPlaying());

    // It plays on from the beginning and gives up reaching 86 s.
    avplayer.position = 13;
    avplayer.unreachableStart = true;
    clock.advance(500ms);
    const qsizetype elsewhere = vlc.loads.size() + mpv.loads.size();
    EXPECT_EQ(avplayer.loads.size(), 1) << "reopened on the engine that cannot seek in it";
    ASSERT_EQ(elsewhere, 3) << "libvlc's two loads and one more";
    const PlaybackRequest &next = mpv.loads.isEmpty() ? vlc.loads.last() : mpv.loads.last();
    EXPECT_EQ(next.startPosition, 86.0) << "where it stopped, not where the engine played from the start";
}

// A stream that stops again each time it is reopened is given up after
// three reopens: the failure shows with a retry, which plays it again
// from where it stopped. Playing on steadily in between starts the count afresh.
TEST_F(CoordinatorStallTest, AStreamThatKeepsStoppingFailsAndRetryResumesWhereItStopped)
{
    const struct
    {
        const char *name;
        PlaybackClock::Duration playsBetween;
        bool fails;
    } cases[] = {
        { "stops again at once", 2s, true },
        { "plays on steadily in between", PlaybackCoordinator::steadyPlay + 1s, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vlc.loads.clear();
        coordinator.play(request(ContentKind::episode, QStringLiteral("http://127.0.0.1/series/u/p/9.mkv")));
        playsOnVlcFor(40, 90, 2);
        double at = 42;
        for (int reopen = 1; reopen <= PlaybackCoordinator::maxStallReopens; ++reopen) {
            vlc.failed = true;
            clock.advance(500ms);
            ASSERT_EQ(vlc.loads.size(), 1 + reopen);
            EXPECT_EQ(vlc.loads.last().startPosition, at);
            vlc.playsAt(at + 0.5, 90);
            clock.advance(200ms);
            ASSERT_TRUE(isPlaying());
            for (auto played = 0ms; played < c.playsBetween; played += 500ms) {
                vlc.position += 0.5;
                clock.advance(500ms);
            }
            at = vlc.position;
        }
        vlc.failed = true;
        clock.advance(500ms);
        if (!c.fails) {
            EXPECT_EQ(vlc.loads.size(), 2 + PlaybackCoordinator::maxStallReopens) << "reopened once more";
            coordinator.stop();
            continue;
        }
        EXPECT_EQ(vlc.loads.size(), 1 + PlaybackCoordinator::maxStallReopens) << "not reopened again";
        ASSERT_EQ(coordinator.state().kind(), PlaybackCoordinator::CoordinatorState::Kind::failed);
        EXPECT_EQ(coordinator.errorMessage(), PlaybackCoordinator::stallFailedMessage());
        EXPECT_FALSE(toast.isShown());
        EXPECT_TRUE(failure.isShown()) << "the error with its retry";
        EXPECT_EQ(failure.text(), PlaybackCoordinator::stallFailedMessage());

        failure.retry();
        clock.runDue();
        EXPECT_FALSE(failure.isShown());
        ASSERT_EQ(vlc.loads.size(), 2 + PlaybackCoordinator::maxStallReopens);
        EXPECT_EQ(vlc.loads.last().startPosition, at) << "from where it stopped";
        EXPECT_EQ(vlc.loads.last().streamURL, QStringLiteral("http://127.0.0.1/series/u/p/9.mkv"));
        EXPECT_EQ(coordinator.state().kind(), PlaybackCoordinator::CoordinatorState::Kind::loading);
        const qsizetype loads = vlc.loads.size();
        coordinator.retry();
        clock.runDue();
        EXPECT_EQ(vlc.loads.size(), loads) << "retry does nothing unless the stream failed";
        coordinator.stop();
    }
}

} // namespace

namespace {

// An engine plays a reopened film (or one resumed from where the user left
// it) from 0 until its seek lands; cut again in that time, the film is
// reopened where it was to start, not at the few seconds the engine told.
// Once the engine has been seen there, where it was last seen counts, also
// when the user has moved back since.
TEST_F(CoordinatorStallTest, AFilmCutBeforeItsEngineReachedItsStartReopensAtThatStart)
{
    const struct
    {
        const char *name;
        std::optional<double> resumedAt; // where the screen starts it; none: from the beginning
        QList<double> toldAfterReopen; // the times the engine then tells, 1 s apart
        double reopensAt;
    } cases[] = {
        { "still at the beginning, its seek on the way", std::nullopt, { 0.4, 1.0 }, 86 },
        { "seen short of the start by a key frame, then on", std::nullopt, { 0.4, 83, 84, 85 }, 85 },
        { "seen there, then moved back by the user", std::nullopt, { 86.2, 87, 20, 21 }, 21 },
        { "resumed from history, never got there", 600.0, { 0.5, 1.0 }, 600 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vlc.loads.clear();
        avplayer.loads.clear();
        PlaybackRequest film = request(ContentKind::movie, QStringLiteral("http://127.0.0.1/movie/u/p/7.mp4"));
        film.startPosition = c.resumedAt;
        coordinator.play(film);
        double at = 80;
        if (c.resumedAt) {
            // Cut at once: the film is reopened where it was to start.
            clock.runDue();
            vlc.playsAt(0.5, 7200);
            clock.advance(200ms);
            ASSERT_TRUE(isPlaying());
        } else {
            playsOnVlcFor(at, 7200, 6);
            at += 6;
            // The server cuts it; libvlc says so and it is reopened there.
            vlcStreamCut();
            ASSERT_EQ(vlc.loads.size(), 2);
            ASSERT_EQ(vlc.loads.last().startPosition, at);
            vlc.playsAt(0.2, 7200);
            clock.advance(200ms);
            ASSERT_TRUE(isPlaying());
        }
        for (double told : c.toldAfterReopen) {
            vlc.position = told;
            clock.advance(1s);
        }
        // The picture stops there.
        const qsizetype loads = vlc.loads.size();
        clock.advance(PlaybackCoordinator::stallLimit + 1s);
        ASSERT_EQ(vlc.loads.size(), loads + 1) << "reopened";
        EXPECT_EQ(vlc.loads.last().startPosition, c.reopensAt);
        coordinator.stop();
    }
}

} // namespace

namespace {

// An episode whose cut stream only libmpv (next in line for a Matroska
// file) brought back, then lost too: the
// user's retry starts on the first engine of the order it was played in
// (libvlc here), keeping the position, and falls back only when that fails
// again. Opened afresh later, it also starts there: an engine that only
// took over a reopened stream is not remembered as the one that plays it.
TEST_F(CoordinatorStallTest, RetryAndTheNextPlayStartOnTheFirstEngineNotTheOneThatTookOver)
{
    const PlaybackRequest episode
        = request(ContentKind::episode, QStringLiteral("http://127.0.0.1/series/u/p/9.mkv"));
    coordinator.play(episode);
    playsOnVlcFor(40, 90, 4);
    // Cut: every reopen fails at once until libmpv gets it going.
    vlcStreamCut();
    ASSERT_EQ(vlc.loads.size(), 2);
    vlc.failed = true;
    clock.advance(200ms);
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::mpv) << "next for a Matroska file";
    mpv.playsAt(44.2, 90);
    clock.advance(200ms);
    ASSERT_TRUE(isPlaying());
    for (int second = 1; second <= 4; ++second) {
        mpv.position = 44.2 + second;
        clock.advance(1s);
    }
    // libmpv loses it too, and nothing brings it back.
    for (int step = 0;
         step < 200 && coordinator.state().kind() != PlaybackCoordinator::CoordinatorState::Kind::failed;
         ++step) {
        for (StallingEngine *engine : { &avplayer, &vlc, &mpv })
            engine->failed = engine->loads.size() > 0;
        mpv.playing = false;
        clock.advance(200ms);
    }
    ASSERT_EQ(coordinator.state().kind(), PlaybackCoordinator::CoordinatorState::Kind::failed);

    const qsizetype vlcLoads = vlc.loads.size();
    const qsizetype mpvLoads = mpv.loads.size();
    coordinator.retry();
    clock.runDue();
    EXPECT_EQ(coordinator.activeKind(), PlayerKind::vlc) << "the first engine of the order";
    ASSERT_EQ(vlc.loads.size(), vlcLoads + 1);
    EXPECT_EQ(mpv.loads.size(), mpvLoads);
    EXPECT_EQ(vlc.loads.last().startPosition, 48.2) << "from where it stopped";
    vlc.playsAt(48.5, 90);
    clock.advance(200ms);
    EXPECT_TRUE(isPlaying());
    EXPECT_EQ(coordinator.state().engine(), PlayerKind::vlc);

    // Closed and opened again later.
    vlc.failed = false;
    coordinator.stop();
    coordinator.play(episode);
    clock.runDue();
    EXPECT_EQ(coordinator.activeKind(), PlayerKind::vlc) << "opened afresh: not on libmpv";
    coordinator.stop();
}

} // namespace
