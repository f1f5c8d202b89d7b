// The player core both player screens use: seeking (gathered keys, skips,
// drags), the controls' auto-hide with the mini player, and the busy
// centre button while a start is unconfirmed.

#include "app/screens/player/PlayerCore.h"
#include "RecordingEngine.h"
#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/Analytics.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct PlayerCoreTest : ::testing::Test
{
    ManualPlaybackClock clock;
    RecordingEngine avplayer { PlayerKind::avplayer };
    RecordingEngine vlc { PlayerKind::vlc };
    RecordingEngine mpv { PlayerKind::mpv };
    Analytics analytics { QStringLiteral("1.0 (1)") };
    AppSettings settings;
    PlaybackCoordinator coordinator { PlaybackCoordinator::Engines { &avplayer, &vlc, &mpv },
        [this] { return settings; }, analytics, clock };
    NotificationCenter notifications;
    PlayerCore core { PlayerCore::Services { &coordinator, &clock, &notifications, [] {}, [] { return nullptr; },
        [this] { return settings; }, [](const AppSettings &) {} } };

    // Asks for a film and lets the coordinator begin its first attempt.
    RecordingEngine &play()
    {
        PlaybackRequest request;
        request.id = QStringLiteral("4711");
        request.title = QStringLiteral("Kara Film");
        request.streamURL = QStringLiteral("http://127.0.0.1:18080/movie/demo/demo/4711.mkv");
        request.contentKind = ContentKind::movie;
        coordinator.play(request);
        clock.runDue();
        EXPECT_EQ(coordinator.activeKind(), PlayerKind::vlc);
        return vlc;
    }
    // The engine plays at `position` of `duration`; the coordinator confirms it.
    void playingAt(double position, double duration, bool isPlaying = true)
    {
        vlc.report(position, duration, isPlaying);
        clock.advance(200ms);
    }
};

TEST_F(PlayerCoreTest, ArrowPressesGatherIntoOneSeekThatLandsInsideTheItem)
{
    play();
    const struct
    {
        QList<int> presses;
        double start;
        double duration;
        QString seek;
    } cases[] = {
        { { +1, +1, +1 }, 100, 1200, QStringLiteral("seek 130") },
        { { +1, +1, -1 }, 100, 1200, QStringLiteral("seek 90") },
        { { +1, +1 }, 1190, 1200, QStringLiteral("seek 1200") },
        { { -1 }, 4, 1200, QStringLiteral("seek 0") },
        { { +1, +1 }, 100, 0, QStringLiteral("seek 120") },
    };
    for (const auto &c : cases) {
        playingAt(c.start, c.duration);
        vlc.log.clear();
        for (int direction : c.presses) {
            EXPECT_TRUE(core.handleKey(direction > 0 ? Qt::Key_Right : Qt::Key_Left, QString()));
            clock.advance(300ms);
            EXPECT_TRUE(vlc.log.filter(QStringLiteral("seek")).isEmpty())
                << "no seek while presses keep coming";
        }
        clock.advance(100ms);
        EXPECT_EQ(vlc.log.filter(QStringLiteral("seek")), QStringList { c.seek });
        EXPECT_EQ(core.keyboardSeek()->accumulatedSeek(), 0);
    }

    // A seek still gathering when the screen goes is dropped.
    vlc.log.clear();
    core.handleKey(Qt::Key_Left, QString());
    core.leave();
    clock.advance(1s);
    EXPECT_TRUE(vlc.log.filter(QStringLiteral("seek")).isEmpty());
}

TEST_F(PlayerCoreTest, AStreamWithoutALengthIsNotSentBackToTheStart)
{
    play();
    playingAt(100, 0);
    vlc.log.clear();
    core.skipForward();
    core.handleKey(Qt::Key_Right, QString());
    clock.advance(400ms);
    EXPECT_EQ(vlc.log, (QStringList { QStringLiteral("seek 110"), QStringLiteral("seek 120") }));

    // The bar stands for no time: dragging it does nothing.
    vlc.log.clear();
    core.scrubTo(0.5);
    EXPECT_FALSE(core.isSeeking());
    EXPECT_EQ(core.position(), 120);
    core.endScrub(0.5);
    EXPECT_TRUE(vlc.log.isEmpty());
}

TEST_F(PlayerCoreTest, SkipsAndDragsWithAKnownLength)
{
    play();
    playingAt(95, 100);
    vlc.log.clear();
    core.skipForward();
    EXPECT_EQ(vlc.log.last(), QStringLiteral("seek 100"));
    vlc.position = 4;
    core.skipBackward();
    EXPECT_EQ(vlc.log.last(), QStringLiteral("seek 0"));

    vlc.log.clear();
    core.scrubTo(0.25);
    core.scrubTo(1.4);
    EXPECT_TRUE(core.isSeeking());
    EXPECT_EQ(core.elapsedText(), QStringLiteral("1:40")) << "the time under the pointer, held at the end";
    EXPECT_EQ(core.progressFraction(), 1.0);
    EXPECT_TRUE(vlc.log.isEmpty()) << "the engine hears nothing while dragging";
    core.endScrub(1.4);
    EXPECT_EQ(vlc.log, QStringList { QStringLiteral("seek 100") });
    EXPECT_FALSE(core.isSeeking());
}

// The window's controls are its only way back while the picture is in the
// mini player: they do not hide then, and hide again once it closes.
TEST_F(PlayerCoreTest, ControlsHideWhilePlayingButNotWhileTheMiniPlayerIsOpen)
{
    play();
    playingAt(50, 600, false);
    core.handleHover(true);
    clock.advance(3s);
    EXPECT_TRUE(core.showControls()) << "a paused item keeps its controls";

    core.togglePlayPause();
    EXPECT_EQ(vlc.log.last(), QStringLiteral("play"));
    clock.advance(2900ms);
    EXPECT_TRUE(core.showControls());
    clock.advance(100ms);
    EXPECT_FALSE(core.showControls()) << "3 s after the last activity while playing";

    core.togglePictureInPicture();
    EXPECT_TRUE(core.isPiPPresented());
    EXPECT_TRUE(core.showControls()) << "opening the mini player shows them";
    clock.advance(10s);
    EXPECT_TRUE(core.showControls()) << "while the mini player is open they stay";

    core.closeMiniPlayer();
    EXPECT_TRUE(core.showControls());
    core.handleHover(true);
    clock.advance(3s);
    EXPECT_FALSE(core.showControls()) << "back in the window, they hide again";
}

// An item that plays to its end, or fails for good, while its controls are
// hidden brings them back once (the user may hide them again); a pause or
// a buffering spell half way does not.
TEST_F(PlayerCoreTest, ControlsComeBackWhenTheItemEndsOrFails)
{
    play();
    playingAt(50, 600);
    core.handleHover(true);
    clock.advance(3s);
    ASSERT_FALSE(core.showControls());

    vlc.report(300, 600, false, true);
    EXPECT_FALSE(core.showControls()) << "buffering half way";
    vlc.report(300, 600, false);
    EXPECT_FALSE(core.showControls()) << "standing half way (a pause)";
    vlc.report(599.5, 600, true);
    EXPECT_FALSE(core.showControls()) << "still playing its last second";
    vlc.report(599.8, 600, false);
    EXPECT_TRUE(core.showControls()) << "ended";
    core.toggleControls();
    vlc.report(599.8, 600, false);
    EXPECT_FALSE(core.showControls()) << "hidden again by the user, they stay so";

    // Played again, then a request that no engine starts.
    playingAt(1, 600);
    PlaybackRequest request;
    request.id = QStringLiteral("4712");
    request.title = QStringLiteral("Kara Film 2");
    request.streamURL = QStringLiteral("http://127.0.0.1:18080/movie/demo/demo/4712.mkv");
    request.contentKind = ContentKind::movie;
    coordinator.play(request);
    clock.runDue();
    if (core.showControls())
        core.toggleControls();
    for (int step = 0; step < 200 && coordinator.stateName() != QLatin1String("failed"); ++step)
        clock.advance(500ms);
    ASSERT_EQ(coordinator.stateName(), QStringLiteral("failed"));
    EXPECT_TRUE(core.showControls()) << "failed";
}

// Pinned off (as tests that read the controls do), the auto-hide hides
// nothing, also a hide already pending.
TEST_F(PlayerCoreTest, AnAutoHidePinnedOffHidesNothing)
{
    play();
    playingAt(50, 600);
    core.handleHover(true);
    core.setAutoHideEnabled(false);
    clock.advance(10s);
    EXPECT_TRUE(core.showControls());
    core.toggleControls();
    EXPECT_FALSE(core.showControls()) << "the user still toggles them";
    core.setAutoHideEnabled(true);
    core.handleHover(true);
    clock.advance(3s);
    EXPECT_FALSE(core.showControls());
}

// The centre button shows the loading indicator (and takes no click) from
// the request until an engine is confirmed, through a fallback too.
TEST_F(PlayerCoreTest, TheCentreButtonIsBusyUntilAnEngineConfirmsTheStart)
{
    EXPECT_FALSE(core.isBusy()) << "nothing asked for";
    PlaybackRequest request;
    request.id = QStringLiteral("7");
    request.streamURL = QStringLiteral("http://127.0.0.1:18080/movie/demo/demo/7.mp4");
    request.contentKind = ContentKind::movie;
    coordinator.play(request);
    EXPECT_TRUE(core.isBusy()) << "asked for, no engine yet";
    clock.runDue();
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::vlc);
    EXPECT_TRUE(core.isBusy()) << "the first engine is being tried";
    core.playPauseIfReady();
    EXPECT_FALSE(vlc.log.contains(QStringLiteral("play"))) << "a busy button takes no click";

    clock.advance(PlaybackCoordinator::startLimit(ContentKind::movie, PlayerKind::vlc) + 200ms);
    ASSERT_NE(coordinator.activeKind(), PlayerKind::vlc) << "the first engine never started";
    EXPECT_TRUE(core.isBusy()) << "the fallback is being tried";
    RecordingEngine &next = coordinator.activeKind() == PlayerKind::avplayer ? avplayer : mpv;
    next.report(3, 100, true);
    clock.advance(200ms);
    EXPECT_EQ(coordinator.state().kind(), PlaybackCoordinator::CoordinatorState::Kind::playing);
    EXPECT_FALSE(core.isBusy());
    next.log.clear();
    core.playPauseIfReady();
    EXPECT_EQ(next.log, QStringList { QStringLiteral("pause") });

    next.report(3, 100, false, true);
    EXPECT_TRUE(core.isBusy()) << "buffering";
    coordinator.stop();
    next.report(0, 0, false, false);
    EXPECT_FALSE(core.isBusy()) << "stopped";
}

} // namespace
