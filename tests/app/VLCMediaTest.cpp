// The libvlc engine on real libvlc, playing generated media over loopback
// HTTP (with byte ranges) and a dummy audio output; its pictures go through
// the memory callbacks into a frame-counting video sink.

#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCCommandQueue.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/LibvlcClockMessages.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/ReferencePicture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryFile>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>
#include <chrono>
#include <cmath>
#include <unistd.h>

namespace {

// Counts the pictures that reach the view and keeps the last one's size.
struct FrameCounter
{
    QVideoSink sink;
    int frames = 0;
    QSize lastSize;
    QVideoFrame last;
    FrameCounter()
    {
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame &frame) {
            if (!frame.isValid())
                return;
            ++frames;
            lastSize = frame.size();
            last = frame;
        });
    }
};

// What the process writes to its standard error (libraries that print
// directly) for the object's lifetime.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QString text()
    {
        restore();
        QFile file(m_file.fileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

class VLCMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.serveDirectory(QStringLiteral("/media"), MediaFixtures::directory());
        drawable.setVideoSink(&counter.sink);
        engine = std::make_unique<VLCPlaybackService>(
            VLCPlaybackService::nativeBackend({ QStringLiteral("--aout=dummy") }),
            [this] { return settings; });
        ASSERT_NE(engine->mediaPlayer(), nullptr);
        engine->mediaPlayer()->setDrawable(&drawable);
    }
    void TearDown() override
    {
        engine->stop();
        // libvlc is done with this test's streams before its server goes.
        VLCCommandQueue::shared().waitForIdle();
    }

    QString mediaUrl(const QString &path) const
    {
        const QString root = QFileInfo(MediaFixtures::directory()).absoluteFilePath();
        return server.url(
            QStringLiteral("/media/") + QFileInfo(path).absoluteFilePath().mid(root.size() + 1));
    }
    void load(const QString &url, ContentKind kind)
    {
        PlaybackRequest request;
        request.id = QStringLiteral("1");
        request.title = QStringLiteral("Test");
        request.streamURL = url;
        request.contentKind = kind;
        engine->load(request);
    }
    double timeAfter(int ms)
    {
        pumpEvents(ms);
        return engine->currentTime();
    }
    // The stream plays on past `position` (a busy machine may take longer
    // to get there; a stream that stands still never does).
    bool playsOnPast(double position)
    {
        return waitUntil([&] { return engine->currentTime() > position; }, 10000);
    }
    // The coordinator's start limit for the libvlc engine.
    static int startLimitMs(ContentKind kind)
    {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(
            PlaybackCoordinator::startLimit(kind, PlayerKind::vlc))
                       .count());
    }

    AppSettings settings;
    FakeHttpServer server;
    FrameCounter counter;
    VLCActualDrawableView drawable;
    std::unique_ptr<VLCPlaybackService> engine;
};

} // namespace

TEST_F(VLCMediaTest, LiveMpegTsPlaysQuietlyAtItsFrameSizeAndTakesNoSubtitleFile)
{
    MessageCapture messages;
    StderrCapture console;
    load(mediaUrl(MediaFixtures::mpegTs()), ContentKind::liveChannel);
    ASSERT_TRUE(
        waitUntil([&] { return engine->isActivelyPlaying(); }, startLimitMs(ContentKind::liveChannel)));
    EXPECT_TRUE(engine->hasStartedPlaying());
    const double started = engine->currentTime();
    EXPECT_TRUE(playsOnPast(started + 0.5)) << "at " << engine->currentTime() << " s from " << started << " s";
    // Frames keep coming (how many a second depends on the machine's load).
    EXPECT_TRUE(waitUntil([&] { return counter.frames > 10; }, 10000)) << counter.frames << " frames";
    // libvlc proposes a taller picture (320 x 258) that the player refuses.
    EXPECT_EQ(counter.lastSize, QSize(320, 240));

    const VLCPlaybackService::VideoInfo info = engine->refreshVideoInfo();
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_FLOAT_EQ(info.fps, 25);
    EXPECT_EQ(info.fpsText(), QStringLiteral("25 FPS"));
    EXPECT_EQ(info.codec, QStringLiteral("H.264/AVC"));
    EXPECT_EQ(info.audioCodec, QStringLiteral("AAC"));
    EXPECT_EQ(info.containerFormat, QStringLiteral("TS"));
    // libvlc counts the input's bitrate in its own time (later on a busy
    // machine).
    EXPECT_TRUE(waitUntil([&] { return engine->refreshVideoInfo().bitrate > 0; }, 10000))
        << engine->refreshVideoInfo().bitrate;

    // A subtitle file would switch the stream's program and stop it.
    EXPECT_FALSE(engine->addExternalSubtitle(
        QUrl::fromLocalFile(MediaFixtures::srtFile()), true, QStringLiteral("Altyazı")));
    const double before = engine->currentTime();
    const int framesBefore = counter.frames;
    EXPECT_TRUE(playsOnPast(before + 0.6)) << "at " << engine->currentTime() << " s from " << before << " s";
    EXPECT_TRUE(waitUntil([&] { return counter.frames > framesBefore + 10; }, 10000))
        << counter.frames - framesBefore << " new frames";
    EXPECT_TRUE(engine->isPlaying());

    engine->stop();
    // The hardware formats libvlc tries first are not reported; libavcodec
    // prints nothing either.
    EXPECT_EQ(withoutLibvlcClockMessages(messages.messages()), QStringList());
    EXPECT_EQ(console.text(), QString());
}

TEST_F(VLCMediaTest, FilmListsItsAudioAndSubtitleTracksAndTakesASubtitleFileUnderItsName)
{
    load(mediaUrl(MediaFixtures::mkvWithTracks()), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine->isActivelyPlaying(); }, startLimitMs(ContentKind::movie)));
    engine->refreshTracks();
    const QList<VLCPlaybackService::TrackInfo> audio {
        { -1, -1, QStringLiteral("Disable"), std::nullopt },
        { 1, 1, QStringLiteral("English - [English]"), QStringLiteral("English") },
        { 2, 2, QStringLiteral("Türkçe - [Turkish]"), QStringLiteral("Turkish") },
    };
    EXPECT_EQ(engine->audioTracks(), audio);
    EXPECT_EQ(engine->currentAudioTrackIndex(), 1);
    const QList<VLCPlaybackService::TrackInfo> subtitles {
        { -1, -1, QStringLiteral("Kapalı"), std::nullopt },
        { 3, 3, QStringLiteral("Track 1 - [English]"), QStringLiteral("English") },
    };
    EXPECT_EQ(engine->subtitleTracks(), subtitles);

    // The screens switch tracks on the player; the lists follow.
    engine->mediaPlayer()->setCurrentAudioTrackIndex(2);
    ASSERT_TRUE(waitUntil([&] {
        engine->refreshTracks();
        return engine->currentAudioTrackIndex() == 2;
    }));

    ASSERT_TRUE(engine->addExternalSubtitle(
        QUrl::fromLocalFile(MediaFixtures::srtFile()), true, QStringLiteral("Türkçe (dosya)")));
    ASSERT_TRUE(waitUntil([&] { return engine->subtitleTracks().size() == 3; }, 3000));
    const VLCPlaybackService::TrackInfo added = engine->subtitleTracks().last();
    EXPECT_EQ(added.name, QStringLiteral("Türkçe (dosya)"));
    EXPECT_GT(added.index, 3);
    EXPECT_EQ(engine->externalSubtitleNames().value(added.index), QStringLiteral("Türkçe (dosya)"));
    // The film keeps playing with the file enforced.
    const double before = engine->currentTime();
    EXPECT_TRUE(playsOnPast(before + 0.3)) << "at " << engine->currentTime() << " s from " << before << " s";
    EXPECT_EQ(engine->mediaPlayer()->currentVideoSubTitleIndex(), added.index);

    const VLCPlaybackService::VideoInfo info = engine->refreshVideoInfo();
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_FLOAT_EQ(info.fps, 25);
    EXPECT_EQ(info.containerFormat, QStringLiteral("MKV"));
    EXPECT_EQ(info.sampleRate, 44100);
    // The tag's words are the interface language's (checked with the other
    // video-information texts).
    EXPECT_EQ(info.resolutionText(),
        QStringLiteral("320x240 (%1)").arg(LocalizationManager::shared().string(LocalizedKey::resolutionLow)));
    EXPECT_EQ(info.aspectRatioText(), QStringLiteral("4:3"));
}

// Mended: a new subtitle style restarts the film where it was, paused.
TEST_F(VLCMediaTest, ANewSubtitleStyleKeepsTheFilmsPositionAndPause)
{
    MessageCapture messages;
    load(mediaUrl(MediaFixtures::mp4()), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine->isActivelyPlaying() && engine->duration() > 0; },
        startLimitMs(ContentKind::movie)));
    EXPECT_NEAR(engine->duration(), 10.0, 0.3);
    engine->seek(5.0);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() >= 5.2; }, 10000))
        << "at " << engine->currentTime() << " s";
    engine->pause();
    ASSERT_TRUE(waitUntil([&] { return engine->mediaPlayer()->state() == VLCPlayerState::paused; }));
    const double pausedAt = engine->currentTime();
    VLCMediaPlayer *oldPlayer = engine->mediaPlayer();

    settings.subtitleSettings.fontSize = SubtitleSettings::SubtitleFontSize::large;
    engine->reloadSettings();
    engine->restartWithCurrentSettings();
    EXPECT_NE(engine->mediaPlayer(), oldPlayer);
    EXPECT_EQ(engine->mediaPlayer()->drawable(), &drawable);

    // The new player plays until it has gone back to the position, then
    // pauses there, and stays so.
    const auto pausedWhereItWas = [&] {
        return !engine->isRestartingItself() && !engine->isPlaying()
            && engine->mediaPlayer()->state() == VLCPlayerState::paused
            && std::abs(engine->currentTime() - pausedAt) <= 1.0;
    };
    ASSERT_TRUE(waitUntil(pausedWhereItWas, 20000))
        << "not paused at " << pausedAt << " s: playing " << engine->isPlaying() << ", libvlc state "
        << int(engine->mediaPlayer()->state()) << ", at " << engine->currentTime() << " s";
    pumpEvents(600);
    EXPECT_TRUE(pausedWhereItWas()) << "resumed: playing " << engine->isPlaying() << ", at "
                                    << engine->currentTime() << " s";
    EXPECT_NEAR(timeAfter(500), pausedAt, 1.0);

    engine->play();
    const double resumed = engine->currentTime();
    EXPECT_TRUE(playsOnPast(resumed + 0.5)) << "at " << engine->currentTime() << " s from " << resumed << " s";
    EXPECT_EQ(withoutLibvlcClockMessages(messages.messages()), QStringList());
}

// Paused, a seek shows the picture of the new place, forward and back, and
// the film stays paused there. The test pattern moves from frame to frame
// and shows its second: the picture shown is told by which of ffmpeg's
// pictures of the two places it is nearer to.
TEST_F(VLCMediaTest, ASeekWhilePausedShowsThePictureOfTheNewPlace)
{
    const QString path = MediaFixtures::mp4();
    load(mediaUrl(path), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine->isActivelyPlaying() && engine->duration() > 0; },
        startLimitMs(ContentKind::movie)));
    engine->seek(5.0);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() >= 5.2; }, 10000))
        << "at " << engine->currentTime() << " s";
    engine->pause();
    ASSERT_TRUE(waitUntil([&] { return engine->mediaPlayer()->state() == VLCPlayerState::paused; }));
    for (const double target : { 8.0, 2.0 }) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(framesSettle(counter.frames, pumpEvents))
            << "frames keep coming while paused";
        const double pausedAt = engine->currentTime();
        const QImage before = referencePicture(path, pausedAt);
        const QImage after = referencePicture(path, target);
        ASSERT_FALSE(before.isNull() || after.isNull()) << "ffmpeg made no reference pictures";
        ASSERT_GT(pictureDistance(before, after), 0.3) << "the two places look alike";

        engine->seek(target);
        const auto showsTheNewPlace
            = [&] { return showsRatherThan(QVideoFrame(counter.last).toImage(), after, before); };
        EXPECT_TRUE(waitUntil(showsTheNewPlace, 10000)) << "the picture of " << pausedAt << " s stays";
        // It stays paused there.
        pumpEvents(1000);
        EXPECT_EQ(engine->mediaPlayer()->state(), VLCPlayerState::paused);
        EXPECT_FALSE(engine->isPlaying());
        EXPECT_NEAR(engine->currentTime(), target, 0.6);
    }
}

// A film that has played to its end stays ended through subtitle size
// changes (each rebuilds libvlc), with its length; Play then plays it again
// from its beginning, and stays so through more changes.
TEST_F(VLCMediaTest, AFilmAtItsEndStaysEndedThroughStyleChangesAndPlayStartsItAgain)
{
    load(mediaUrl(MediaFixtures::mp4()), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine->isActivelyPlaying() && engine->duration() > 0; },
        startLimitMs(ContentKind::movie)));
    engine->seek(8.5);
    ASSERT_TRUE(waitUntil([&] { return engine->playbackEnded() && !engine->isPlaying(); }, 15000))
        << "not ended: at " << engine->currentTime() << " s";

    using Size = SubtitleSettings::SubtitleFontSize;
    for (const Size size : { Size::extraLarge, Size::small }) {
        settings.subtitleSettings.fontSize = size;
        engine->reloadSettings();
        engine->restartWithCurrentSettings();
        pumpEvents(500);
        EXPECT_TRUE(engine->playbackEnded()) << "the end was forgotten";
        EXPECT_FALSE(engine->isPlaying());
        EXPECT_FALSE(engine->isRestartingItself());
    }

    engine->play();
    EXPECT_TRUE(waitUntil([&] { return engine->isActivelyPlaying() && engine->currentTime() > 1.0; },
        startLimitMs(ContentKind::movie)))
        << "Play left it standing: playing " << engine->isPlaying() << ", at " << engine->currentTime()
        << " s, libvlc state " << int(engine->mediaPlayer()->state());
    EXPECT_FALSE(engine->playbackEnded());
    EXPECT_NEAR(engine->duration(), 10.0, 0.3);

    // Playing again, a change keeps it playing on.
    settings.subtitleSettings.fontSize = Size::large;
    engine->reloadSettings();
    engine->restartWithCurrentSettings();
    const double before = engine->currentTime();
    EXPECT_TRUE(waitUntil(
        [&] {
            return !engine->isRestartingItself() && engine->isActivelyPlaying()
                && engine->currentTime() > before + 0.5;
        },
        startLimitMs(ContentKind::movie)))
        << "at " << engine->currentTime() << " s from " << before << " s";
}

// A paused film hands the window no picture until something changes: libvlc
// shows the paused picture again several times a second, and each would be
// a frame drawn. A seek while paused and playing again bring new pictures.
TEST_F(VLCMediaTest, APausedFilmSendsNoPictureUntilASeekOrPlay)
{
    load(mediaUrl(MediaFixtures::mp4()), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine->isActivelyPlaying() && counter.frames > 0; },
        startLimitMs(ContentKind::movie)));
    engine->seek(3.0);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() >= 3.2; }, 10000))
        << "at " << engine->currentTime() << " s";
    engine->pause();
    ASSERT_TRUE(waitUntil([&] { return engine->mediaPlayer()->state() == VLCPlayerState::paused; }));

    // The pictures on their way when it paused arrive; then none for a
    // whole second (libvlc would have shown its picture again a dozen
    // times in it).
    QElapsedTimer sinceLast;
    sinceLast.start();
    int seen = counter.frames;
    const bool quiet = waitUntil(
        [&] {
            if (counter.frames != seen) {
                seen = counter.frames;
                sinceLast.restart();
            }
            return sinceLast.elapsed() >= 1000;
        },
        20000);
    EXPECT_TRUE(quiet) << "pictures kept coming while paused: " << counter.frames << " so far";

    // A seek while paused shows the picture it lands on.
    const int beforeSeek = counter.frames;
    engine->seek(7.0);
    EXPECT_TRUE(waitUntil([&] { return counter.frames > beforeSeek; }, 10000)) << "no picture after the seek";

    // Playing again, pictures keep coming.
    const int beforePlay = counter.frames;
    engine->play();
    EXPECT_TRUE(waitUntil([&] { return counter.frames > beforePlay + 10; }, 10000))
        << counter.frames - beforePlay << " new pictures";
}

// ---- channel changes never wait for libvlc ----

TEST_F(VLCMediaTest, AChannelChangeReturnsWhileLibvlcIsBusyAndPlaysTheNewestChannel)
{
    load(mediaUrl(MediaFixtures::mpegTs()), ContentKind::liveChannel);
    ASSERT_TRUE(
        waitUntil([&] { return engine->isActivelyPlaying(); }, startLimitMs(ContentKind::liveChannel)));

    // libvlc's command thread is busy (as while it stops a stream): nothing
    // the main thread does below may wait for it.
    QSemaphore gate;
    std::atomic<bool> released { false };
    VLCCommandQueue::shared().post([&] {
        gate.tryAcquire(1, 20000); // a main thread that waits opens it by this time limit
        released = true;
    });

    // Two quick changes, then an engine made and dropped (a settings change
    // rebuilds the player the same way).
    load(mediaUrl(MediaFixtures::mp4()), ContentKind::liveChannel);
    VLCMediaPlayer *player = engine->mediaPlayer();
    EXPECT_EQ(player->state(), VLCPlayerState::opening);
    EXPECT_EQ(player->time(), 0);
    EXPECT_EQ(player->position(), 0.0f);
    EXPECT_EQ(player->videoSize(), QSizeF(0, 0));
    load(mediaUrl(MediaFixtures::mpegTs()), ContentKind::liveChannel);
    {
        VLCPlaybackService other(VLCPlaybackService::nativeBackend({ QStringLiteral("--aout=dummy") }),
            [this] { return settings; });
        ASSERT_NE(other.mediaPlayer(), nullptr);
        other.mediaPlayer()->pause();
        EXPECT_EQ(other.mediaPlayer()->state(), VLCPlayerState::stopped); // nothing to pause
    }
    EXPECT_FALSE(released) << "the main thread waited for libvlc's command thread";
    // The engine's poll sees the state the queued calls lead to, not the
    // end of the stream being left.
    pumpEvents(300);
    EXPECT_FALSE(engine->playbackEnded());
    EXPECT_FALSE(released);

    gate.release();
    VLCCommandQueue::shared().waitForIdle();
    EXPECT_TRUE(released);
    // The newest channel plays.
    ASSERT_TRUE(
        waitUntil([&] { return engine->isActivelyPlaying(); }, startLimitMs(ContentKind::liveChannel)));
    EXPECT_TRUE(engine->mediaPlayer()->media() != nullptr);
    EXPECT_EQ(engine->currentStreamURL(), std::optional<QString>(mediaUrl(MediaFixtures::mpegTs())));
}

// libvlc holds its player while it stops a stream (on the command thread),
// until the stream's threads have ended: a main thread that asked it for
// that stream's tracks meanwhile would wait as long. Until the queued stop
// has run, the player tells no tracks of the stream it is leaving.
TEST_F(VLCMediaTest, TheTracksOfAStreamBeingLeftAreNotAskedOfLibvlc)
{
    load(mediaUrl(MediaFixtures::mkvWithTracks()), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine->isActivelyPlaying(); }, startLimitMs(ContentKind::movie)));
    engine->refreshTracks();
    ASSERT_EQ(engine->audioTracks().size(), 3);
    ASSERT_EQ(engine->subtitleTracks().size(), 2);

    // The command thread is still busy with earlier work when the film is
    // stopped: the stop waits behind it, and libvlc still plays the film.
    QSemaphore busy;
    const auto done = qScopeGuard([&busy] {
        busy.release();
        VLCCommandQueue::shared().waitForIdle();
    });
    VLCCommandQueue::shared().post([&busy] { busy.acquire(); });
    engine->stop();

    const VLCMediaPlayer &player = *engine->mediaPlayer();
    EXPECT_EQ(player.audioTrackIndexes().value_or(QList<int> { 0 }), QList<int>());
    EXPECT_EQ(player.audioTrackNames().value_or(QStringList { QStringLiteral("?") }).join(u'|').toStdString(), "");
    EXPECT_EQ(player.currentAudioTrackIndex(), -1);
    EXPECT_EQ(player.videoSubTitlesIndexes().value_or(QList<int> { 0 }), QList<int>());
    EXPECT_EQ(
        player.videoSubTitlesNames().value_or(QStringList { QStringLiteral("?") }).join(u'|').toStdString(), "");
    EXPECT_EQ(player.currentVideoSubTitleIndex(), -1);
    engine->refreshTracks();
    EXPECT_TRUE(engine->audioTracks().isEmpty());
    EXPECT_EQ(engine->subtitleTracks().size(), 1) << "only the entry that turns subtitles off";
}
