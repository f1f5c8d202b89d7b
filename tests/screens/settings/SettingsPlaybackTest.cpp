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

#include <QFileInfo>
#include <QVideoSink>

using namespace Qt::StringLiterals;

namespace {

class SettingsPlaybackTest : public SettingsScreenTest
{
protected:
    void SetUp() override
    {
        server.serveDirectory(u"/media"_s, MediaFixtures::directory());
        drawable.setVideoSink(&sink);
        vlc = std::make_unique<VLCPlaybackService>(VLCPlaybackService::nativeBackend({ u"--aout=dummy"_s }),
            [this] { return storage.loadSettings(); });
        ASSERT_NE(vlc->mediaPlayer(), nullptr);
        vlc->mediaPlayer()->setDrawable(&drawable);
        realEngines = std::make_unique<SharedSettingsEngines>(
            [this] { return vlc.get(); }, [] { return static_cast<MPVPlaybackService *>(nullptr); });
    }
    void TearDown() override
    {
        vlc->stop();
        VLCCommandQueue::shared().waitForIdle();
    }

    std::unique_ptr<SettingsController> makePlayingController()
    {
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
        request.streamURL = server.url(
            u"/media/"_s + QFileInfo(MediaFixtures::mp4()).absoluteFilePath().mid(root.size() + 1));
        request.contentKind = ContentKind::movie;
        vlc->load(request);
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(
            PlaybackCoordinator::startLimit(ContentKind::movie, PlayerKind::vlc));
        ASSERT_TRUE(
            waitUntil([&] { return vlc->isActivelyPlaying() && vlc->duration() > 0; }, int(limit.count())));
        vlc->seek(4.0);
        ASSERT_TRUE(waitUntil([&] { return vlc->currentTime() >= 4.2; }, 3000));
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
    if (HasFatalFailure())
        return;
    const double before = vlc->currentTime();

    controller->values()->setFontSize(u"extraLarge"_s);

    EXPECT_EQ(toasts, QStringList { u"Applying settings..."_s });
    EXPECT_EQ(vlc->currentSubtitleSettings().fontSize, SubtitleSettings::SubtitleFontSize::extraLarge);
    // The rebuilt player goes on where the film was: from the beginning it
    // could not get there within this time.
    ASSERT_TRUE(
        waitUntil([&] { return vlc->isActivelyPlaying() && vlc->currentTime() >= before - 0.5; }, 2500))
        << "at " << vlc->currentTime() << " s, was at " << before << " s";
    const double resumed = vlc->currentTime();
    pumpEvents(1200);
    EXPECT_GT(vlc->currentTime(), resumed + 0.4) << "it keeps playing";
}

TEST_F(SettingsPlaybackTest, ABufferLevelChangeWhilePausedKeepsThePauseAndThePosition)
{
    auto controller = makePlayingController();
    playFilm();
    if (HasFatalFailure())
        return;
    vlc->pause();
    ASSERT_TRUE(waitUntil([&] { return vlc->mediaPlayer()->state() == VLCPlayerState::paused; }));
    const double pausedAt = vlc->currentTime();

    controller->selectBufferLevel(u"high"_s);

    EXPECT_EQ(toasts, QStringList { u"Applying settings..."_s });
    EXPECT_EQ(vlc->currentBufferLevel(), AppSettings::BufferLevel::high);
    ASSERT_TRUE(waitUntil([&] { return vlc->mediaPlayer()->state() == VLCPlayerState::paused; }, 8000));
    pumpEvents(500);
    EXPECT_FALSE(vlc->isPlaying());
    EXPECT_NEAR(vlc->currentTime(), pausedAt, 1.0);

    // An engine choice leaves the stream alone.
    toasts.clear();
    VLCMediaPlayer *player = vlc->mediaPlayer();
    controller->values()->setPlayerEngine(u"mpv"_s);
    EXPECT_EQ(toasts, QStringList { u"Settings saved"_s });
    EXPECT_EQ(vlc->mediaPlayer(), player);
}
