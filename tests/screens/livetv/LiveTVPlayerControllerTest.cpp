#include "app/screens/livetv/LiveTVPlayerController.h"

#include "tests/app/CoordinatorTestSupport.h"

#include <gtest/gtest.h>

namespace {

Channel liveChannel(const QString &id, std::optional<qint64> streamId = 1)
{
    Channel channel;
    channel.id = id;
    channel.name = QStringLiteral("Kanal ") + id;
    channel.streamType = QStringLiteral("live");
    channel.streamId = streamId;
    return channel;
}

class LiveTVPlayerTest : public ::testing::Test
{
protected:
    LiveTVPlayerTest()
    {
        harness.vlc.startAfter = 300ms;
        harness.mpv.startAfter = 300ms;
        harness.avplayer.startAfter = 300ms;
    }

    std::unique_ptr<LiveTVPlayerController> makePlayer()
    {
        return std::make_unique<LiveTVPlayerController>(
            *harness.coordinator,
            [this](const Channel &channel) -> std::optional<QString> {
                lookups.append(channel.id);
                if (noAddress)
                    return std::nullopt;
                return QStringLiteral("http://127.0.0.1/live/u/p/%1.ts").arg(channel.id);
            },
            harness.clock);
    }

    // A shown player on `channel`, its address looked up.
    std::unique_ptr<LiveTVPlayerController> playing(const Channel &channel)
    {
        auto player = makePlayer();
        player->setChannel(channel);
        player->appear();
        harness.clock.runDue();
        return player;
    }

    CoordinatorHarness harness;
    QStringList lookups;
    bool noAddress = false;
};

} // namespace

TEST_F(LiveTVPlayerTest, AChannelStartsOnceControlIsBackInTheEventLoop)
{
    auto player = makePlayer();
    player->setChannel(liveChannel(QStringLiteral("a")));
    EXPECT_TRUE(lookups.isEmpty()) << "nothing starts before the player shows";
    player->appear();
    EXPECT_TRUE(player->isLoading());
    EXPECT_FALSE(player->streamURL());
    EXPECT_FALSE(player->canTogglePlayback());
    EXPECT_TRUE(lookups.isEmpty());

    harness.clock.runDue();
    EXPECT_EQ(lookups, (QStringList { "a" }));
    EXPECT_FALSE(player->isLoading());
    EXPECT_EQ(player->streamURL(), QStringLiteral("http://127.0.0.1/live/u/p/a.ts"));
    const std::optional<PlaybackRequest> &request = harness.coordinator->currentRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->id, QStringLiteral("a"));
    EXPECT_EQ(request->title, QStringLiteral("Kanal a"));
    EXPECT_EQ(request->contentKind, ContentKind::liveChannel);
    EXPECT_FALSE(request->startPosition);
    EXPECT_EQ(player->surfaceIdentity(), QStringLiteral("inline-a-http://127.0.0.1/live/u/p/a.ts-vlc"));

    harness.clock.advance(400ms);
    EXPECT_TRUE(player->activeEngineIsPlaying());
    EXPECT_EQ(player->surfaceKind(), player->activeKind());
}

TEST_F(LiveTVPlayerTest, WithoutAStreamIdOrAnAddressNothingIsRequested)
{
    auto noId = playing(liveChannel(QStringLiteral("a"), std::nullopt));
    EXPECT_TRUE(lookups.isEmpty()) << "a channel without a stream id asks for nothing";
    EXPECT_FALSE(noId->isLoading());
    EXPECT_FALSE(harness.coordinator->currentRequest());

    noAddress = true;
    auto noAddressPlayer = playing(liveChannel(QStringLiteral("b")));
    EXPECT_EQ(lookups, (QStringList { "b" }));
    EXPECT_FALSE(noAddressPlayer->isLoading());
    EXPECT_FALSE(noAddressPlayer->streamURL());
    EXPECT_FALSE(harness.coordinator->currentRequest());
}

TEST_F(LiveTVPlayerTest, ZappingStartsOnlyTheNewestChannel)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    harness.clock.advance(400ms);
    ASSERT_TRUE(player->activeEngineIsPlaying());
    const int loadsBefore = harness.vlc.loadCount + harness.mpv.loadCount + harness.avplayer.loadCount;

    // Three switches faster than the event loop turns.
    player->setChannel(liveChannel(QStringLiteral("b")));
    EXPECT_FALSE(harness.coordinator->currentRequest()) << "the previous stream stops at once";
    EXPECT_FALSE(player->activeEngineIsPlaying());
    player->setChannel(liveChannel(QStringLiteral("c")));
    player->setChannel(liveChannel(QStringLiteral("d")));
    harness.clock.runDue();

    EXPECT_EQ(lookups, (QStringList { "a", "d" })) << "the superseded channels are never looked up";
    EXPECT_EQ(harness.coordinator->currentRequest()->id, QStringLiteral("d"));
    EXPECT_EQ(harness.vlc.loadCount + harness.mpv.loadCount + harness.avplayer.loadCount, loadsBefore + 1)
        << "one engine started, for the newest channel";
    // Only the engine of the newest channel runs.
    int running = 0;
    for (const FakeEngine *engine : { &harness.vlc, &harness.mpv, &harness.avplayer })
        running += engine->isLoaded() ? 1 : 0;
    EXPECT_EQ(running, 1);
}

TEST_F(LiveTVPlayerTest, TheFlagsOfAnotherRequestAreNotShown)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    harness.clock.advance(400ms);
    ASSERT_TRUE(player->activeEngineIsPlaying());

    // Another player takes the coordinator over: its stream plays, but not
    // as this channel's.
    PlaybackRequest film;
    film.id = QStringLiteral("film-1");
    film.streamURL = QStringLiteral("http://127.0.0.1/movie/1.mp4");
    film.contentKind = ContentKind::movie;
    harness.coordinator->play(film);
    harness.clock.advance(400ms);
    ASSERT_TRUE(harness.coordinator->activeEngine()->isPlaying());
    EXPECT_FALSE(player->activeEngineIsPlaying());
    EXPECT_FALSE(player->activeEngineIsBuffering());
}

TEST_F(LiveTVPlayerTest, TheChromeHidesAfterARevealUnlessThePointerIsOverThePlayer)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    EXPECT_TRUE(player->showChrome());
    harness.clock.advance(1799ms);
    EXPECT_TRUE(player->showChrome());
    harness.clock.advance(1ms);
    EXPECT_FALSE(player->showChrome()) << "hidden 1.8 s after the start";

    // A switch reveals it again; the earlier timer does not cut it short.
    player->tap();
    harness.clock.advance(1000ms);
    player->setChannel(liveChannel(QStringLiteral("b")));
    harness.clock.advance(1000ms);
    EXPECT_TRUE(player->showChrome());
    harness.clock.advance(800ms);
    EXPECT_FALSE(player->showChrome());

    // Over the player it stays; leaving hides it 1.8 s later.
    player->pointerEntered();
    EXPECT_TRUE(player->showChrome());
    harness.clock.advance(5000ms);
    EXPECT_TRUE(player->showChrome());
    player->tap(); // no timer while hovering
    harness.clock.advance(5000ms);
    EXPECT_TRUE(player->showChrome());
    player->pointerExited();
    harness.clock.advance(1800ms);
    EXPECT_FALSE(player->showChrome());

    // While the engine buffers the chrome stays although its timer ran out.
    for (FakeEngine *engine : { &harness.vlc, &harness.mpv, &harness.avplayer })
        engine->startAfter = 5000ms;
    player->setChannel(liveChannel(QStringLiteral("c")));
    EXPECT_TRUE(player->chromeVisible()) << "loading";
    harness.clock.advance(1800ms);
    EXPECT_FALSE(player->showChrome());
    EXPECT_TRUE(player->activeEngineIsBuffering());
    EXPECT_TRUE(player->chromeVisible());
    // It goes once the coordinator has seen the channel play.
    harness.clock.advance(3500ms);
    EXPECT_FALSE(player->activeEngineIsBuffering());
    EXPECT_FALSE(player->isStarting());
    EXPECT_FALSE(player->chromeVisible());
}

TEST_F(LiveTVPlayerTest, MuteSwitchesBetweenSilenceAndFullVolume)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    player->setVolumeLevel(0.4);
    EXPECT_NEAR(player->volume(), 0.4, 1e-6);
    EXPECT_EQ(player->muteSymbol(), QStringLiteral("speaker.wave.2.fill"));
    player->toggleMute();
    EXPECT_EQ(player->volume(), 0.0);
    EXPECT_EQ(player->muteSymbol(), QStringLiteral("speaker.slash.fill"));
    player->toggleMute();
    EXPECT_EQ(player->volume(), 1.0) << "the former level is not remembered";

    // Without an engine only the player's own state changes.
    harness.coordinator->stop();
    player->setVolumeLevel(2.0);
    EXPECT_EQ(player->volume(), 1.0);
}

TEST_F(LiveTVPlayerTest, PlayPauseIsOfferedOnlyOnceTheStreamRuns)
{
    // An engine that says it buffers while it starts, and one that says
    // nothing until it plays (libvlc's first second): the button is busy,
    // and the chrome stays, until the channel plays.
    for (const bool quiet : { false, true }) {
        SCOPED_TRACE(quiet ? "quiet start" : "buffering start");
        for (FakeEngine *engine : { &harness.vlc, &harness.mpv, &harness.avplayer }) {
            engine->quietStart = quiet;
            engine->startAfter = 3000ms;
        }
        auto player = makePlayer();
        player->setChannel(liveChannel(QStringLiteral("a")));
        player->appear();
        player->togglePlayPause(); // loading: nothing
        harness.clock.runDue();
        EXPECT_EQ(player->activeEngineIsBuffering(), !quiet);
        EXPECT_FALSE(player->activeEngineIsPlaying()) << "started, not yet playing";
        EXPECT_TRUE(player->isStarting());
        EXPECT_FALSE(player->canTogglePlayback());
        harness.clock.advance(1800ms);
        EXPECT_FALSE(player->showChrome());
        EXPECT_TRUE(player->chromeVisible()) << "the chrome went while the channel starts";
        harness.clock.advance(5000ms);
        ASSERT_TRUE(player->activeEngineIsPlaying());
        EXPECT_FALSE(player->isStarting());
        EXPECT_TRUE(player->canTogglePlayback());
        player->disappear();
        harness.coordinator->stop();
    }
}

TEST_F(LiveTVPlayerTest, TheWindowsFollowTheButtonsAndCloseWhenThePlayerGoes)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    player->toggleFullscreen();
    EXPECT_TRUE(player->isFullscreenPresented());
    player->togglePictureInPicture();
    EXPECT_FALSE(player->isFullscreenPresented()) << "the mini-player replaces the full-screen window";
    EXPECT_TRUE(player->isPiPPresented());
    player->toggleFullscreen();
    EXPECT_TRUE(player->isPiPPresented()) << "full screen leaves the mini-player open";
    EXPECT_TRUE(player->isFullscreenPresented());

    // Switching channels keeps both windows.
    player->setChannel(liveChannel(QStringLiteral("b")));
    harness.clock.runDue();
    EXPECT_TRUE(player->isFullscreenPresented());
    EXPECT_TRUE(player->isPiPPresented());

    // No channel any more: both windows close and playback stops.
    player->setChannel(std::nullopt);
    EXPECT_FALSE(player->isFullscreenPresented());
    EXPECT_FALSE(player->isPiPPresented());
    EXPECT_FALSE(harness.coordinator->currentRequest());
    EXPECT_EQ(harness.coordinator->state().kind(), PlaybackCoordinator::CoordinatorState::Kind::idle);
}

TEST_F(LiveTVPlayerTest, APlayerDestroyedWhileStartingStopsPlaybackAndStartsNothing)
{
    auto player = makePlayer();
    player->setChannel(liveChannel(QStringLiteral("a")));
    player->appear();
    player.reset();
    harness.clock.runDue();
    EXPECT_TRUE(lookups.isEmpty());
    EXPECT_FALSE(harness.coordinator->currentRequest());
}

TEST_F(LiveTVPlayerTest, APlayerHiddenStopsItsChannelAndStartsItAgainWhenShown)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    harness.clock.advance(400ms);
    ASSERT_TRUE(player->activeEngineIsPlaying());
    player->toggleFullscreen();

    player->disappear();
    EXPECT_FALSE(harness.coordinator->currentRequest());
    EXPECT_FALSE(player->isFullscreenPresented());

    player->appear();
    harness.clock.runDue();
    EXPECT_EQ(lookups, (QStringList { "a", "a" }));
    ASSERT_TRUE(harness.coordinator->currentRequest());
    EXPECT_EQ(harness.coordinator->currentRequest()->id, QStringLiteral("a"));
    harness.clock.advance(400ms);
    EXPECT_TRUE(player->activeEngineIsPlaying());
}

// Making a video surface again costs the main thread about 100 ms: the
// same channel started again (its screen shown again) keeps its address,
// and so its surface, while the address is looked up anew; another channel
// has none until its own is known.
TEST_F(LiveTVPlayerTest, TheSameChannelStartedAgainKeepsItsSurface)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    harness.clock.advance(400ms);
    const QString surface = player->surfaceIdentity();
    ASSERT_TRUE(player->showsSurface());

    player->disappear();
    player->appear();
    EXPECT_TRUE(player->isLoading());
    EXPECT_EQ(player->surfaceIdentity(), surface);
    EXPECT_TRUE(player->showsSurface());
    harness.clock.runDue();
    EXPECT_EQ(lookups, (QStringList { "a", "a" })) << "the address is looked up anew";
    EXPECT_EQ(player->surfaceIdentity(), surface);

    player->setChannel(liveChannel(QStringLiteral("b")));
    EXPECT_FALSE(player->streamURL());
    EXPECT_FALSE(player->showsSurface());
    player->setChannel(liveChannel(QStringLiteral("a")));
    EXPECT_FALSE(player->streamURL()) << "a channel chosen again is a new start";
}

TEST_F(LiveTVPlayerTest, APageStartedBeforeThePlayerLearnsItWentPlaysOn)
{
    auto player = playing(liveChannel(QStringLiteral("a")));
    harness.clock.advance(400ms);
    // The film page starts its film, then live TV is told it is covered.
    harness.coordinator->play(makeRequest(ContentKind::movie, QStringLiteral("http://127.0.0.1/movie/1.mp4")));
    player->disappear();
    ASSERT_TRUE(harness.coordinator->currentRequest());
    EXPECT_EQ(harness.coordinator->currentRequest()->contentKind, ContentKind::movie);
    player.reset();
    EXPECT_TRUE(harness.coordinator->currentRequest()) << "nor when the player is destroyed";
}

// The platform player decodes without its view, and its view is costly to
// make: it is made once that engine plays the channel, and kept through a
// takeover until the channel or address changes.
TEST_F(LiveTVPlayerTest, ThePlatformPlayersSurfaceIsMadeOnceItPlaysTheChannel)
{
    harness.settings.playerEngine = AppSettings::PlayerEngine::avplayer;
    auto player = playing(liveChannel(QStringLiteral("a")));
    ASSERT_TRUE(player->streamURL());
    ASSERT_EQ(player->activeKind(), QStringLiteral("avplayer"));
    EXPECT_FALSE(player->showsSurface()) << "the engine does not play yet";
    harness.clock.advance(400ms);
    ASSERT_TRUE(player->activeEngineIsPlaying());
    EXPECT_TRUE(player->showsSurface());

    // Played once, it stays while the engine no longer plays the channel.
    harness.coordinator->play(makeRequest(ContentKind::movie, QStringLiteral("http://127.0.0.1/movie/1.mp4")));
    EXPECT_FALSE(player->activeEngineIsPlaying());
    EXPECT_TRUE(player->showsSurface());

    player->setChannel(liveChannel(QStringLiteral("b")));
    EXPECT_FALSE(player->showsSurface()) << "no address yet";
    harness.clock.runDue();
    EXPECT_FALSE(player->showsSurface()) << "a new channel: a new surface once it plays";
    harness.clock.advance(400ms);
    EXPECT_TRUE(player->showsSurface());

    // Shown again after it was hidden, the same channel keeps its surface.
    player->disappear();
    player->appear();
    EXPECT_TRUE(player->showsSurface());
    harness.clock.runDue();
    EXPECT_TRUE(player->showsSurface());
}

// libvlc and libmpv give their pictures only through their view (libmpv
// loads a stream only once its view gave it a render context): theirs
// comes with the address.
TEST_F(LiveTVPlayerTest, TheOtherEnginesSurfacesComeWithTheAddress)
{
    for (const auto &[setting, kind] : { std::pair { AppSettings::PlayerEngine::vlc, "vlc" },
             std::pair { AppSettings::PlayerEngine::mpv, "mpv" } }) {
        SCOPED_TRACE(kind);
        harness.settings.playerEngine = setting;
        auto player = makePlayer();
        player->setChannel(liveChannel(QStringLiteral("a")));
        player->appear();
        EXPECT_FALSE(player->showsSurface()) << "no address yet";
        harness.clock.runDue();
        ASSERT_EQ(player->activeKind(), QLatin1String(kind));
        EXPECT_FALSE(player->activeEngineIsPlaying());
        EXPECT_TRUE(player->showsSurface());
        player->disappear();
    }
}

// The chrome's timer runs on a clock that outlives the player: a player
// destroyed (shown or not) leaves no call behind that would reach it.
TEST_F(LiveTVPlayerTest, APlayerDestroyedWithItsChromeTimerRunningLeavesNoCallBehind)
{
    for (const bool shown : { false, true }) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        harness.clock.advance(10000ms);
        const int before = harness.clock.pendingCount();
        auto player = makePlayer();
        player->setChannel(liveChannel(QStringLiteral("a")));
        if (shown)
            player->appear();
        player->tap();
        player->pointerExited();
        EXPECT_GT(harness.clock.pendingCount(), before) << "the chrome hides on a timer";
        player.reset();
        EXPECT_LE(harness.clock.pendingCount(), before);
        harness.clock.advance(5000ms);
    }
}
