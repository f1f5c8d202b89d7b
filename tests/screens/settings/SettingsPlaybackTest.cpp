// The settings screen over a real libvlc engine playing a generated film:
// what the controls change reaches the playing stream, which goes on from
// where it was.
#include "SettingsTestSupport.h"

#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCCommandQueue.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/screens/settings/SharedSettingsEngines.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/PositionTrail.h"

#include <QFileInfo>
#include <QVideoSink>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Fixture that gives the settings screen a libvlc-backed player as its engine, with the test film
// served over local HTTP and the picture drawn into a video sink.
class SettingsPlaybackTest : public SettingsScreenTest
{
protected:
    void SetUp() override
    {
        // The fixture media directory is served under /media so that libvlc fetches the film over
        // HTTP rather than from a file path.
        server.serveDirectory(u"/media"_s, MediaFixtures::directory());
        // The sink is attached to the drawable before the drawable is handed to the player in the
        // lines below.
        drawable.setVideoSink(&sink);
        // The settings lambda reads the fixture's storage on each call, so it returns whatever the
        // controller last saved; "--aout=dummy" is passed to the native backend as its audio
        // output option.
        vlc = std::make_unique<VLCPlaybackService>(VLCPlaybackService::nativeBackend({ u"--aout=dummy"_s }),
            [this] { return storage.loadSettings(); });
        ASSERT_NE(vlc->mediaPlayer(), nullptr);
        vlc->mediaPlayer()->setDrawable(&drawable);
        // Only a VLC service is supplied; the MPV getter always returns null.
        realEngines = std::make_unique<SharedSettingsEngines>(
            [this] { return vlc.get(); }, [] { return static_cast<MPVPlaybackService *>(nullptr); });
    }
    void TearDown() override
    {
        // Stopping and then waiting for the shared command queue to go idle lets queued player
        // commands finish before the fixture's members are destroyed.
        vlc->stop();
        VLCCommandQueue::shared().waitForIdle();
    }

    std::unique_ptr<SettingsController> makePlayingController()
    {
        // The controller runs over the real engines, and appear() is called before it is returned.
        auto controller = makeController(realEngines.get());
        controller->appear();
        return controller;
    }

    void playFilm()
    {
        const QString root = QFileInfo(MediaFixtures::directory()).absoluteFilePath();
        PlaybackRequest request;
        request.id = u"film-1"_s;
        request.title = u"Film"_s;
        // The URL path is the film's path relative to the fixture directory: mid(root.size() + 1)
        // drops the root and its separator, so root /x/media and file /x/media/film.mp4 give
        // "/media/film.mp4".
        request.streamURL = server.url(
            u"/media/"_s + QFileInfo(MediaFixtures::mp4()).absoluteFilePath().mid(root.size() + 1));
        request.contentKind = ContentKind::movie;
        vlc->load(request);
        // The wait is bounded by the coordinator's start limit for a movie on VLC, converted to
        // milliseconds.
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(
            PlaybackCoordinator::startLimit(ContentKind::movie, PlayerKind::vlc));
        ASSERT_TRUE(
            waitUntil([&] { return vlc->isActivelyPlaying() && vlc->duration() > 0; }, int(limit.count())));
        // Seeking to 4 s and waiting until the position passes 4.2 s proves that playback went on
        // after the seek, so the tests start from a known position.
        vlc->seek(4.0);
        ASSERT_TRUE(waitUntil([&] { return vlc->currentTime() >= 4.2; }, 10000))
            << "the seek to 4 s did not play on; at " << vlc->currentTime() << " s";
    }

    FakeHttpServer server;
    QVideoSink sink;
    VLCActualDrawableView drawable;
    std::unique_ptr<VLCPlaybackService> vlc;
    std::unique_ptr<SharedSettingsEngines> realEngines;
};

} // namespace

TEST_F(SettingsPlaybackTest, ASubtitleStyleChangeWhileAFilmPlaysGoesOnFromTheSamePosition)
{
    auto controller = makePlayingController();
    playFilm();
    // A failed ASSERT inside playFilm only returns from playFilm, so the test has to check for it
    // and stop here.
    if (HasFatalFailure())
        return;
    const double before = vlc->currentTime();

    controller->values()->setFontSize(u"extraLarge"_s);

    EXPECT_EQ(toasts, QStringList { u"Applying settings..."_s });
    EXPECT_EQ(vlc->currentSubtitleSettings().fontSize, SubtitleSettings::SubtitleFontSize::extraLarge);
    // The rebuilt player goes on where the film was, by a seek: played on
    // from the beginning, the position would climb there in small steps.
    EXPECT_TRUE(vlc->isRestartingItself()) << "the player was not made anew";
    // Every position seen while polling is recorded, so the failure messages can list the
    // positions that were reported.
    PositionTrail trail;
    EXPECT_TRUE(waitUntil(
        [&] {
            trail.look(vlc->currentTime());
            return !vlc->isRestartingItself() && vlc->isActivelyPlaying() && vlc->currentTime() >= before - 0.5;
        },
        20000))
        << "not playing on from " << before << " s; positions told: " << trail.describe().toStdString();
    const std::optional<double> step = trail.stepInto(before - 0.5);
    EXPECT_TRUE(step && *step >= 1.0) << "the film started again from its beginning; positions told: "
                                      << trail.describe().toStdString();
    // Once resumed, the position must advance by more than 0.4 s within 10 s, showing that the
    // rebuilt player keeps playing.
    const double resumed = vlc->currentTime();
    EXPECT_TRUE(waitUntil([&] { return vlc->currentTime() > resumed + 0.4; }, 10000))
        << "it does not play on from " << resumed << " s; at " << vlc->currentTime() << " s";
}

TEST_F(SettingsPlaybackTest, ABufferLevelChangeWhilePausedKeepsThePauseAndThePosition)
{
    auto controller = makePlayingController();
    playFilm();
    if (HasFatalFailure())
        return;
    vlc->pause();
    // Waits for libvlc's own state to read paused, not just for the service's flag.
    ASSERT_TRUE(waitUntil([&] { return vlc->mediaPlayer()->state() == VLCPlayerState::paused; }));
    const double pausedAt = vlc->currentTime();

    controller->selectBufferLevel(u"high"_s);

    EXPECT_EQ(toasts, QStringList { u"Applying settings..."_s });
    EXPECT_EQ(vlc->currentBufferLevel(), AppSettings::BufferLevel::high);
    // The rebuilt player plays until it has gone back to the position, then
    // pauses there, and stays so.
    const auto pausedWhereItWas = [&] {
        // A tolerance of 1 s around pausedAt is allowed for where the rebuilt player stops after
        // seeking back.
        return !vlc->isRestartingItself() && !vlc->isPlaying()
            && vlc->mediaPlayer()->state() == VLCPlayerState::paused
            && std::abs(vlc->currentTime() - pausedAt) <= 1.0;
    };
    EXPECT_TRUE(waitUntil(pausedWhereItWas, 20000))
        << "not paused at " << pausedAt << " s: playing " << vlc->isPlaying() << ", libvlc state "
        << int(vlc->mediaPlayer()->state()) << ", at " << vlc->currentTime() << " s";
    // After 500 ms of pumped events the check runs again, so a player that resumed by itself after
    // first pausing would be caught.
    pumpEvents(500);
    EXPECT_TRUE(pausedWhereItWas()) << "resumed: playing " << vlc->isPlaying() << ", at " << vlc->currentTime()
                                    << " s";

    // An engine choice leaves the stream alone.
    toasts.clear();
    // Comparing the player pointer before and after shows that the engine choice only saved the
    // setting ("Settings saved") and did not rebuild the player.
    VLCMediaPlayer *player = vlc->mediaPlayer();
    controller->values()->setPlayerEngine(u"mpv"_s);
    EXPECT_EQ(toasts, QStringList { u"Settings saved"_s });
    EXPECT_EQ(vlc->mediaPlayer(), player);
}
