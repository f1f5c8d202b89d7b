// The platform-player engine's own rules on a scripted player and a manual
// clock: readiness, the live start, the playing/buffering signal, start
// positions, stall recovery (including the reload that must resume
// playback), stop and end of item.

#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/platform/PlaybackService.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using TCS = PlaybackServicePlayer::TimeControlStatus;

namespace {

class FakePlayer final : public PlaybackServicePlayer
{
public:
    ItemStatus status = ItemStatus::unknown;
    TCS control = TCS::paused;
    double time = 0;
    double durationSeconds = std::numeric_limits<double>::infinity();
    QList<TimeRange> ranges;
    bool loadedData = false;
    float currentVolume = 1.0f;
    QStringList calls;

    void becomeReady()
    {
        status = ItemStatus::readyToPlay;
        emit itemStatusChanged();
    }
    void report(TCS value)
    {
        control = value;
        emit timeControlStatusChanged();
    }

    ItemStatus itemStatus() const override { return status; }
    TimeControlStatus timeControlStatus() const override { return control; }
    double currentTime() const override { return time; }
    double itemDuration() const override { return durationSeconds; }
    QList<TimeRange> loadedTimeRanges() const override { return ranges; }
    bool hasLoadedData() const override { return loadedData || !ranges.isEmpty(); }
    void play() override { calls.append("play"); }
    void pause() override { calls.append("pause"); }
    void setRate(float rate) override { calls.append(QStringLiteral("rate %1").arg(rate)); }
    float volume() const override { return currentVolume; }
    void setVolume(float volume) override { currentVolume = volume; }
    void seek(double seconds, double before, double after, std::function<void(bool)> completion) override
    {
        calls.append(QStringLiteral("seek %1 [%2,%3]").arg(seconds).arg(before).arg(after));
        if (completion)
            completion(true);
    }
    void setVideoSink(QVideoSink *) override {}
};

class FakePlayerFactory final : public PlaybackServicePlayerFactory
{
public:
    QList<QPointer<FakePlayer>> made;
    QList<QUrl> urls;
    QList<ItemKind> kinds;

    std::unique_ptr<PlaybackServicePlayer> makePlayer(const QUrl &url, ItemKind kind) override
    {
        auto player = std::make_unique<FakePlayer>();
        made.append(player.get());
        urls.append(url);
        kinds.append(kind);
        return player;
    }
    FakePlayer *last() const { return made.isEmpty() ? nullptr : made.last().data(); }
};

struct EngineHarness
{
    ManualPlaybackClock clock;
    std::shared_ptr<FakePlayerFactory> factory = std::make_shared<FakePlayerFactory>();
    PlaybackService engine{factory, clock};

    FakePlayer &player() { return *factory->last(); }

    void load(ContentKind kind, std::optional<double> start = std::nullopt,
              QString url = QStringLiteral("http://127.0.0.1/stream.ts"))
    {
        PlaybackRequest request;
        request.id = QStringLiteral("7");
        request.title = QStringLiteral("Film");
        request.streamURL = std::move(url);
        request.contentKind = kind;
        request.startPosition = start;
        engine.load(request);
    }
    // The player reports a time-control status; the engine handles it on
    // the next turn of the loop.
    void report(TCS status)
    {
        player().report(status);
        clock.runDue();
    }
    // A film that is ready, told to play and confirmed as started.
    void startFilm()
    {
        load(ContentKind::movie);
        player().becomeReady();
        report(TCS::playing);
        clock.advance(200ms);
        ASSERT_TRUE(engine.hasStartedPlaying());
    }
};

} // namespace

TEST(PlatformEngineStateTest, FilmIsToldToPlayTheMomentItIsReady)
{
    EngineHarness h;
    h.load(ContentKind::movie);
    ASSERT_EQ(h.factory->made.size(), 1);
    EXPECT_EQ(h.factory->urls.first(), QUrl("http://127.0.0.1/stream.ts"));
    EXPECT_EQ(h.factory->kinds.first(), PlaybackServicePlayerFactory::ItemKind::movie);
    EXPECT_TRUE(h.engine.isBuffering());
    EXPECT_FALSE(h.engine.isPlaying());
    EXPECT_EQ(h.engine.currentItem()->itemType, PlaybackService::PlaybackItem::ItemType::movie);

    h.player().becomeReady();
    EXPECT_EQ(h.player().calls, QStringList{"play"});
    // Before the player itself reports playing.
    EXPECT_TRUE(h.engine.isPlaying());
    EXPECT_FALSE(h.engine.hasStartedPlaying());
}

TEST(PlatformEngineStateTest, LiveStartWaitsForDataAndJumpsTowardsTheLiveEdge)
{
    struct Case
    {
        const char *name;
        std::optional<std::chrono::milliseconds> dataAt; // after readiness; none: never
        double duration;
        std::chrono::milliseconds playAt;
        QStringList calls;
    };
    const double indefinite = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"data at once, live", 0ms, indefinite, 500ms, {"play"}},
        {"never any data: fifth attempt", std::nullopt, indefinite, 2500ms, {"play"}},
        {"data after 1.2 s", 1200ms, indefinite, 1500ms, {"play"}},
        {"finite 120 s", 0ms, 120, 500ms, {"seek 115 [3,3]", "play"}},
        {"finite 4 s", 0ms, 4, 500ms, {"play"}},
        {"unknown duration", 0ms, std::nan(""), 500ms, {"play"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        h.load(ContentKind::liveChannel);
        FakePlayer &player = h.player();
        player.durationSeconds = c.duration;
        player.loadedData = c.dataAt == 0ms;
        player.becomeReady();
        if (c.dataAt && *c.dataAt > 0ms) {
            h.clock.advance(*c.dataAt);
            player.loadedData = true;
        }
        h.clock.advanceTo(c.playAt - 1ms);
        EXPECT_TRUE(player.calls.isEmpty());
        EXPECT_FALSE(h.engine.isPlaying());
        h.clock.advanceTo(c.playAt);
        EXPECT_EQ(player.calls, c.calls);
        EXPECT_TRUE(h.engine.isPlaying());
        h.clock.advance(5s);
        EXPECT_EQ(player.calls, c.calls); // no further attempts
    }
}

TEST(PlatformEngineStateTest, StartIsConfirmedByTwoReportsOrOneThatHolds)
{
    struct Case
    {
        const char *name;
        QList<TCS> reports; // one report per turn, 100 ms apart
        bool startedAfter300ms;
        bool bufferingAfter300ms;
    };
    const Case cases[] = {
        {"one report that holds 0.2 s", {TCS::playing}, true, false},
        {"one report then waiting", {TCS::playing, TCS::waitingToPlayAtSpecifiedRate}, false, true},
        {"two consecutive reports", {TCS::playing, TCS::playing}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        h.load(ContentKind::movie);
        h.player().becomeReady();
        ASSERT_TRUE(h.engine.isBuffering());
        h.report(c.reports.first());
        // A single first report publishes nothing at once.
        EXPECT_TRUE(h.engine.isBuffering());
        EXPECT_FALSE(h.engine.hasStartedPlaying());
        for (qsizetype i = 1; i < c.reports.size(); ++i) {
            h.clock.advance(100ms);
            h.report(c.reports.at(i));
        }
        if (c.reports.size() == 2 && c.reports.at(1) == TCS::playing) {
            EXPECT_TRUE(h.engine.hasStartedPlaying()); // at once, not after 0.2 s
        }
        h.clock.advanceTo(300ms);
        EXPECT_EQ(h.engine.hasStartedPlaying(), c.startedAfter300ms);
        EXPECT_EQ(h.engine.isBuffering(), c.bufferingAfter300ms);
        EXPECT_EQ(h.engine.isPlaying(), !c.bufferingAfter300ms);
    }
}

TEST(PlatformEngineStateTest, ShortWaitAfterTheStartShowsNoBuffering)
{
    EngineHarness h;
    h.startFilm();
    const qsizetype calls = h.player().calls.size();
    h.report(TCS::waitingToPlayAtSpecifiedRate);
    h.clock.advance(900ms);
    EXPECT_FALSE(h.engine.isBuffering());
    EXPECT_TRUE(h.engine.isPlaying());
    h.report(TCS::playing); // cancels the stabilization and the stall recovery
    h.clock.advance(20s);
    EXPECT_FALSE(h.engine.isBuffering());
    EXPECT_EQ(h.player().calls.size(), calls); // no nudge, no reload
    EXPECT_EQ(h.factory->made.size(), 1);

    h.report(TCS::waitingToPlayAtSpecifiedRate);
    h.clock.advance(1s);
    EXPECT_TRUE(h.engine.isBuffering());
    EXPECT_FALSE(h.engine.isPlaying());
}

TEST(PlatformEngineStateTest, StartPositionIsAppliedAfterEightTenthsOfASecond)
{
    struct Case
    {
        std::optional<double> start;
        QStringList calls;
    };
    const Case cases[] = {{95.0, {"seek 95 [inf,inf]"}}, {0.0, {}}, {std::nullopt, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.value_or(-1));
        EngineHarness h;
        h.load(ContentKind::movie, c.start);
        h.clock.advance(799ms);
        EXPECT_TRUE(h.player().calls.isEmpty());
        h.clock.advance(1ms);
        EXPECT_EQ(h.player().calls, c.calls);
        EXPECT_EQ(h.engine.currentTime(), c.calls.isEmpty() ? 0.0 : 95.0);
    }
}

TEST(PlatformEngineStateTest, AStartPositionThePlayerDroppedIsSentAgainUntilItShows)
{
    // Qt Multimedia can drop a seek sent while the item still opens (seen
    // on a busy machine: a film reopened after a cut started again at 0).
    struct Case
    {
        const char *what;
        int reachedAfterSends; // 0: the player never gets there
        bool userSeeks;
        int sends;
        // Told as a failed load: the player never got past the start, so
        // the server does not give the place (the coordinator opens it again
        // there rather than let the film start over).
        bool failed;
    };
    const Case cases[] = {
        { "taken at once", 1, false, 1, false },
        { "dropped once", 2, false, 2, false },
        { "never taken: given up", 0, false, StartPositionHold::maxApplications, true },
        { "the user seeks elsewhere", 0, true, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        h.load(ContentKind::movie, 95.0);
        h.player().becomeReady();
        h.report(TCS::playing);
        h.player().time = 1.0; // playing on from the start
        const auto sends = [&] { return int(h.player().calls.count(QStringLiteral("seek 95 [inf,inf]"))); };
        h.clock.advance(800ms);
        ASSERT_EQ(sends(), 1);
        if (c.userSeeks)
            h.engine.seek(10);
        for (int step = 0; step < 60; ++step) {
            if (c.reachedAfterSends > 0 && sends() >= c.reachedAfterSends)
                h.player().time = 94.0; // a key frame short of it
            h.clock.advance(500ms);
        }
        EXPECT_EQ(sends(), c.sends);
        EXPECT_EQ(h.engine.hasFailedToLoad(), c.failed);
    }
}

TEST(PlatformEngineStateTest, StallRecoveryNudgesThenReloadsAndResumesPlayback)
{
    struct Case
    {
        const char *name;
        ContentKind kind;
        double lastPosition;
        QStringList reloadedCalls; // of the new player once it is ready
    };
    const Case cases[] = {
        // The reload restores the position and carries on playing.
        {"film past 1 s", ContentKind::movie, 42, {"seek 42 [0,inf]", "play"}},
        {"channel past 1 s", ContentKind::liveChannel, 42, {"seek 42 [0,inf]", "play"}},
        // At 1 s or less, the reloaded item starts like a new one.
        {"film at 1 s", ContentKind::movie, 1, {"play"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        h.load(c.kind);
        FakePlayer *first = h.factory->last();
        first->loadedData = true;
        first->becomeReady();
        h.clock.advance(500ms); // a channel starts here
        h.report(TCS::playing);
        h.clock.advance(500ms); // confirmed; the time observer samples the position
        first->time = c.lastPosition;
        h.clock.advance(500ms);
        ASSERT_TRUE(h.engine.hasStartedPlaying());

        h.report(TCS::waitingToPlayAtSpecifiedRate);
        const QStringList before = first->calls;
        h.clock.advance(3s);
        EXPECT_EQ(first->calls, before + QStringList{"play"}); // the 3 s nudge
        h.clock.advance(5s);
        ASSERT_EQ(h.factory->made.size(), 2); // the 8 s reload
        EXPECT_TRUE(h.factory->made.first().isNull());
        EXPECT_EQ(h.factory->urls.last(), h.factory->urls.first());
        FakePlayer &reloaded = h.player();
        EXPECT_FALSE(h.engine.isPlaying());
        EXPECT_TRUE(h.engine.isBuffering());

        reloaded.loadedData = true;
        reloaded.becomeReady();
        h.clock.runDue();
        if (c.kind == ContentKind::liveChannel && c.lastPosition <= 1)
            h.clock.advance(500ms);
        EXPECT_EQ(reloaded.calls, c.reloadedCalls);
        EXPECT_TRUE(h.engine.isPlaying());

        // The 15 s step of the first stall is gone with the reload.
        h.clock.advance(10s);
        EXPECT_TRUE(h.engine.isPlaying());
        EXPECT_EQ(h.factory->made.size(), 2);
    }
}

TEST(PlatformEngineStateTest, StallRecoveryGivesUpAfterFifteenSeconds)
{
    EngineHarness h;
    h.startFilm();
    h.report(TCS::waitingToPlayAtSpecifiedRate); // recovery scheduled
    h.clock.advance(2s);
    h.report(TCS::paused); // not waiting at the 3 s and 8 s steps
    h.clock.advance(8s);
    EXPECT_EQ(h.factory->made.size(), 1);
    h.report(TCS::waitingToPlayAtSpecifiedRate); // already scheduled: no new steps
    h.clock.advance(1s);
    ASSERT_TRUE(h.engine.isBuffering());
    h.clock.advanceTo(15000ms + 200ms);
    EXPECT_FALSE(h.engine.isPlaying());
    EXPECT_FALSE(h.engine.isBuffering());
    EXPECT_EQ(h.factory->made.size(), 1);
}

TEST(PlatformEngineStateTest, StallsBeforeTheStartOnlyNudge)
{
    EngineHarness h;
    h.load(ContentKind::movie);
    h.player().becomeReady();
    h.player().calls.clear();
    emit h.player().playbackStalled();
    h.clock.runDue();
    EXPECT_TRUE(h.engine.isBuffering());
    h.clock.advance(499ms);
    EXPECT_TRUE(h.player().calls.isEmpty());
    h.clock.advance(1ms);
    EXPECT_EQ(h.player().calls, QStringList{"play"});
    h.clock.advance(20s);
    EXPECT_EQ(h.factory->made.size(), 1);
}

TEST(PlatformEngineStateTest, AfterTheEndStallsAreNoLongerHandled)
{
    EngineHarness h;
    h.startFilm();
    emit h.player().didPlayToEndTime();
    EXPECT_FALSE(h.engine.isPlaying());
    emit h.player().playbackStalled();
    h.clock.advance(20s);
    EXPECT_EQ(h.factory->made.size(), 1);
    EXPECT_EQ(h.player().calls, QStringList{"play"});
}

TEST(PlatformEngineStateTest, TimeObserverPublishesPositionAndFiniteDuration)
{
    EngineHarness h;
    h.load(ContentKind::liveChannel);
    h.player().time = 12.5;
    h.clock.advance(499ms);
    EXPECT_EQ(h.engine.currentTime(), 0.0);
    h.clock.advance(1ms);
    EXPECT_EQ(h.engine.currentTime(), 12.5);
    EXPECT_EQ(h.engine.duration(), 0.0); // indefinite: unchanged
    h.player().durationSeconds = 100;
    h.player().time = 13;
    h.clock.advance(500ms);
    EXPECT_EQ(h.engine.duration(), 100.0);
    EXPECT_EQ(h.engine.currentTime(), 13.0);
}

TEST(PlatformEngineStateTest, StopResetsButKeepsBufferedTimeAndRate)
{
    EngineHarness h;
    h.startFilm();
    h.engine.setRate(1.5f);
    h.player().ranges = {{10, 20}};
    emit h.player().loadedTimeRangesChanged();
    h.clock.runDue();
    h.player().time = 5;
    h.clock.advance(500ms);
    ASSERT_EQ(h.engine.bufferedTime(), 30.0);
    ASSERT_EQ(h.engine.currentTime(), 5.0);

    QPointer<FakePlayer> player = h.factory->last();
    h.engine.stop();
    EXPECT_TRUE(player.isNull());
    EXPECT_EQ(h.engine.player(), nullptr);
    EXPECT_FALSE(h.engine.currentItem());
    EXPECT_FALSE(h.engine.isPlaying());
    EXPECT_FALSE(h.engine.isBuffering());
    EXPECT_EQ(h.engine.currentTime(), 0.0);
    EXPECT_EQ(h.engine.duration(), 0.0);
    EXPECT_EQ(h.engine.bufferedTime(), 30.0);
    EXPECT_EQ(h.engine.playbackRate(), 1.5f);
    EXPECT_EQ(h.engine.volume(), 1.0f);
    EXPECT_EQ(h.clock.pendingCount(), 0);
}

TEST(PlatformEngineStateTest, AddressThatDoesNotParseLeavesNoPlayer)
{
    EngineHarness h;
    h.load(ContentKind::movie, std::nullopt, QStringLiteral("http://exa mple/film.mp4"));
    EXPECT_TRUE(h.factory->made.isEmpty());
    ASSERT_TRUE(h.engine.currentItem());
    EXPECT_EQ(h.engine.currentItem()->streamURL, "http://exa mple/film.mp4");
    EXPECT_FALSE(h.engine.isBuffering());
    h.engine.play(); // without a player the published value still changes
    EXPECT_TRUE(h.engine.isPlaying());
}

TEST(PlatformEngineStateTest, DelayedWorkOfAnOlderItemLeavesTheNewOneAlone)
{
    EngineHarness h;
    h.load(ContentKind::liveChannel, 30.0);
    h.player().loadedData = true;
    h.player().becomeReady(); // live start due at 0.5 s, start position at 0.8 s
    h.clock.advance(300ms);
    h.load(ContentKind::liveChannel);
    h.clock.advance(2s);
    EXPECT_TRUE(h.player().calls.isEmpty());
    EXPECT_EQ(h.engine.currentTime(), 0.0);
}

// Mended: play after the end starts the item again from its beginning, on
// a fresh player whose own end is observed again; a pause on request is
// told apart from standing still on its own.
TEST(PlatformEngineStateTest, PlayAfterTheEndStartsTheItemAgainAndItsEndIsSeenAgain)
{
    EngineHarness h;
    h.startFilm();
    EXPECT_FALSE(h.engine.isPausedOnRequest());
    h.engine.pause();
    EXPECT_TRUE(h.engine.isPausedOnRequest());
    h.engine.play();
    EXPECT_FALSE(h.engine.isPausedOnRequest());
    emit h.player().didPlayToEndTime();
    EXPECT_FALSE(h.engine.isPlaying());

    h.engine.play();
    ASSERT_EQ(h.factory->made.size(), 2) << "the item is opened again";
    EXPECT_EQ(h.factory->urls.last(), h.factory->urls.first());
    EXPECT_EQ(h.engine.currentTime(), 0);
    h.player().becomeReady();
    h.report(TCS::playing);
    h.clock.advance(200ms);
    EXPECT_TRUE(h.engine.isPlaying());
    emit h.player().didPlayToEndTime();
    EXPECT_FALSE(h.engine.isPlaying()) << "the second end is seen";
}

TEST(PlatformEngineStateTest, AReloadBeforeTheStartPositionWasReachedGoesBackToThatPosition)
{
    // A film reopened where a cut stopped it plays from 0 until its seek
    // lands; when the player waits so long meanwhile that the engine
    // reloads the item, the reload goes to that position, not to the
    // second or two it played from 0.
    struct Case
    {
        const char *what;
        double playedFromStart;
        QString restoredSeek;
    };
    const Case cases[] = {
        { "played 1 s from 0", 1.0, QStringLiteral("seek 95 [0,inf]") },
        { "played 2.5 s from 0", 2.5, QStringLiteral("seek 95 [0,inf]") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        h.load(ContentKind::movie, 95.0);
        FakePlayer *first = h.factory->last();
        first->becomeReady();
        h.report(TCS::playing);
        first->time = c.playedFromStart;
        h.clock.advance(800ms);
        ASSERT_EQ(first->calls.count(QStringLiteral("seek 95 [inf,inf]")), 1);
        ASSERT_TRUE(h.engine.hasStartedPlaying());

        // The seek does not land; the player waits until the reload.
        h.report(TCS::waitingToPlayAtSpecifiedRate);
        h.clock.advance(8s);
        ASSERT_EQ(h.factory->made.size(), 2);
        FakePlayer &reloaded = h.player();
        reloaded.becomeReady();
        h.clock.runDue();
        ASSERT_FALSE(reloaded.calls.isEmpty());
        EXPECT_EQ(reloaded.calls.first().toStdString(), c.restoredSeek.toStdString());
    }
}
