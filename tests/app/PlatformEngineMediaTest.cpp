// The platform-player engine on Qt Multimedia playing generated media over
// loopback HTTP, headless: time advances, a film's duration is known, seek
// and pause work, a surface given late shows the last frame at once, and a
// missing stream or a stream of random bytes ends in
// the coordinator's failure path at the engine's start limit.

#include "app/playback/platform/PlaybackService.h"
#include "app/playback/platform/PlaybackServiceQtPlayer.h"
#include "tests/app/CoordinatorTestSupport.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/OwnGapMeter.h"
#include "tests/support/ReferencePicture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>

namespace {

// Counts the frames the engine hands to the view.
struct FrameCounter
{
    QVideoSink sink;
    int frames = 0;
    QVideoFrame last;
    FrameCounter()
    {
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame &frame) {
            if (frame.isValid()) {
                ++frames;
                last = frame;
            }
        });
    }
};

class PlatformEngineMediaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { factory = std::make_shared<PlaybackServiceQtPlayer::Factory>(); }
    static void TearDownTestSuite()
    {
        factory->shutDown();
        // Every player thread, the one made in advance included, ends.
        EXPECT_TRUE(PlaybackServiceQtPlayer::waitForReleasedPlayers(10000));
        factory.reset();
    }
    void SetUp() override
    {
        server.serveDirectory(QStringLiteral("/media"), MediaFixtures::directory());
        engine.setVideoSink(&counter.sink);
    }
    void TearDown() override { engine.stop(); }

    QString mediaUrl(const QString &path) const
    {
        return server.url(QStringLiteral("/media/") + QFileInfo(path).absoluteFilePath().mid(
                                                          QFileInfo(MediaFixtures::directory()).absoluteFilePath().size() + 1));
    }
    void load(const QString &url, ContentKind kind)
    {
        PlaybackRequest request;
        request.id = QStringLiteral("1");
        request.title = QStringLiteral("Test");
        request.streamURL = url;
        request.contentKind = kind;
        engine.load(request);
    }
    // The engine's position after `ms` of the event loop.
    double timeAfter(int ms)
    {
        pumpEvents(ms);
        return engine.currentTime();
    }
    // The item plays on past `position` (a busy machine may take longer to
    // get there; an item that stands still never does).
    bool playsOnPast(double position)
    {
        return waitUntil([&] { return engine.currentTime() > position; }, 10000);
    }
    bool framesPast(int frames)
    {
        return waitUntil([&] { return counter.frames > frames; }, 10000);
    }
    // After pause(): the pause lands on the player's thread and the
    // position comes to a stop at `at`: two reads 1 s apart agree (the
    // engine reads the player's position every 0.5 s).
    bool comesToAStop(double &at)
    {
        at = engine.currentTime();
        return waitUntil(
            [&] {
                const double now = timeAfter(1000);
                const bool still = std::abs(now - at) < 0.01;
                at = now;
                return still;
            },
            10000);
    }

    static inline std::shared_ptr<PlaybackServiceQtPlayer::Factory> factory;
    FakeHttpServer server;
    PlaybackService engine{factory};
    FrameCounter counter;
};

} // namespace

TEST_F(PlatformEngineMediaTest, FilmsPlaySeekPauseAndResume)
{
    struct Case
    {
        QString file;
        double minimumDuration, maximumDuration;
        double seekLandsFrom; // position 1.2 s after seeking to 6 s
    };
    // Qt's GStreamer player reads an MPEG-TS over HTTP without an index: its
    // duration is an estimate from the bit rate and a seek lands on a
    // position estimated the same way, up to 2 s early (the estimate moves
    // with how much of the stream was read when the seek came).
    const Case cases[] = {
        {MediaFixtures::mp4(), 9.7, 10.3, 6.0},
        {MediaFixtures::mpegTs(), 9.0, 12.5, 4.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        load(mediaUrl(c.file), ContentKind::movie);
        ASSERT_TRUE(waitUntil([&] { return engine.isActivelyPlaying(); }, 8000));
        // Positions count from the start of the item (a TS's raw timestamps
        // begin at 1.4 s).
        EXPECT_LT(engine.currentTime(), 1.2);
        EXPECT_GT(counter.frames, 0);
        ASSERT_TRUE(waitUntil([&] { return engine.duration() > 0; }, 3000));
        EXPECT_GE(engine.duration(), c.minimumDuration);
        EXPECT_LE(engine.duration(), c.maximumDuration);
        EXPECT_TRUE(engine.hasStartedPlaying() || waitUntil([&] { return engine.hasStartedPlaying(); }, 2000));
        EXPECT_FALSE(engine.isBuffering());

        const double before = engine.currentTime();
        const int framesBefore = counter.frames;
        EXPECT_TRUE(playsOnPast(before + 0.5)) << "at " << engine.currentTime() << " s from " << before << " s";
        EXPECT_TRUE(framesPast(framesBefore + 10)) << counter.frames - framesBefore << " new frames";

        engine.seek(6.0);
        EXPECT_EQ(engine.currentTime(), 6.0);
        const double afterSeek = timeAfter(1200);
        EXPECT_GE(afterSeek, c.seekLandsFrom);
        EXPECT_LE(afterSeek, 8.5);

        // It plays on from there: the player has taken the seek (on a busy
        // machine the position told stays at 6 s until then).
        EXPECT_TRUE(playsOnPast(afterSeek + 0.2)) << "at " << engine.currentTime() << " s after the seek";

        engine.pause();
        EXPECT_FALSE(engine.isPlaying());
        double paused = 0;
        EXPECT_TRUE(comesToAStop(paused)) << "still moving at " << paused << " s";
        EXPECT_NEAR(timeAfter(1000), paused, 0.05);

        engine.play();
        EXPECT_TRUE(engine.isPlaying());
        EXPECT_TRUE(playsOnPast(paused + 0.5)) << "at " << engine.currentTime() << " s from " << paused << " s";

        // The Qt player goes down on its own thread: the main thread does
        // not wait for it (time it waits for a busy core is not its own).
        OwnGapMeter stopping;
        engine.stop();
        stopping.look();
        EXPECT_LT(stopping.longestOwnMs(), 100) << stopping.describe().toStdString();
        EXPECT_EQ(engine.player(), nullptr);
    }
}

// Paused, a seek shows the picture of the new place, forward and back
// (told against ffmpeg's pictures of both places), and stays paused.
TEST_F(PlatformEngineMediaTest, ASeekWhilePausedShowsThePictureOfTheNewPlace)
{
    const QString path = MediaFixtures::mp4();
    load(mediaUrl(path), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine.isActivelyPlaying() && engine.duration() > 0; }, 8000));
    engine.seek(5.0);
    ASSERT_TRUE(playsOnPast(5.2));
    engine.pause();
    double pausedAt = 0;
    ASSERT_TRUE(comesToAStop(pausedAt));
    for (const double target : { 8.0, 2.0 }) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(framesSettle(counter.frames, pumpEvents))
            << "frames keep coming while paused";
        pausedAt = engine.currentTime();
        const QImage before = referencePicture(path, pausedAt);
        const QImage after = referencePicture(path, target);
        ASSERT_GT(pictureDistance(before, after), 0.3) << "the two places look alike";

        engine.seek(target);
        EXPECT_TRUE(waitUntil(
            [&] { return showsRatherThan(QVideoFrame(counter.last).toImage(), after, before); }, 10000))
            << "the picture of " << pausedAt << " s stays";
        pumpEvents(1000);
        EXPECT_FALSE(engine.isPlaying());
        EXPECT_NEAR(engine.currentTime(), target, 0.6);
    }
}

TEST_F(PlatformEngineMediaTest, ASurfaceMadeAfterTheFirstFrameShowsTheLastFrameAtOnce)
{
    // The picture's surface is made (or made anew) after the film decoded
    // its first frame, and while it is paused no new frame comes.
    engine.setVideoSink(nullptr);
    load(mediaUrl(MediaFixtures::mp4()), ContentKind::movie);
    ASSERT_TRUE(waitUntil([&] { return engine.isActivelyPlaying(); }, 8000));
    engine.pause();
    double pausedAt = 0;
    ASSERT_TRUE(comesToAStop(pausedAt)) << "still moving at " << pausedAt << " s";
    EXPECT_EQ(counter.frames, 0);

    FrameCounter later;
    engine.setVideoSink(&later.sink);
    EXPECT_EQ(later.frames, 1);
    EXPECT_TRUE(later.sink.videoFrame().isValid());
    pumpEvents(300);
    EXPECT_EQ(later.frames, 1) << "a paused film decoded on";
    engine.setVideoSink(&counter.sink);
    EXPECT_EQ(counter.frames, 1);
}

TEST_F(PlatformEngineMediaTest, LiveHlsChannelStarts)
{
    load(mediaUrl(MediaFixtures::hlsPlaylist()), ContentKind::liveChannel);
    ASSERT_TRUE(waitUntil([&] { return engine.isActivelyPlaying(); }, 8000));
    const double first = engine.currentTime();
    EXPECT_TRUE(playsOnPast(first + 0.5)) << "at " << engine.currentTime() << " s from " << first << " s";
    EXPECT_TRUE(framesPast(10)) << counter.frames << " frames";
}

TEST_F(PlatformEngineMediaTest, MissingAndUnreadableStreamsEndInTheFailurePathAtTheLimit)
{
    QByteArray junk(256 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(junk.data()), junk.size() / 4);
    FakeResponse random;
    random.body = junk;
    random.contentType = "video/mp2t";
    server.onGet(QStringLiteral("/live/u/p/2.ts"), random);

    // Both at once, each through a coordinator that may only use the
    // platform player (live, fallback off: one attempt of 8 s).
    struct Run
    {
        QString url;
        QStringList log;
        FakeEngine vlc{PlayerKind::vlc, PlaybackClock::system(), log};
        FakeEngine mpv{PlayerKind::mpv, PlaybackClock::system(), log};
        PlaybackService engine{factory};
        std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
        Analytics analytics{QStringLiteral("1.0 (1)")};
        std::unique_ptr<PlaybackCoordinator> coordinator;
        bool everPlaying = false;
        qint64 failedAt = -1;
    };
    Run runs[2];
    runs[0].url = server.url(QStringLiteral("/live/u/p/1.ts")); // 404
    runs[1].url = server.url(QStringLiteral("/live/u/p/2.ts")); // random bytes
    AppSettings settings;
    settings.playerEngine = AppSettings::PlayerEngine::avplayer;
    settings.autoFallbackEnabled = false;
    QElapsedTimer clock;
    clock.start();
    // The main thread's own time between two turns of its event loop: a
    // busy machine may hold it back, which is no block of its own.
    OwnGapMeter gaps;
    for (Run &run : runs) {
        run.analytics.addBackend(run.backend);
        run.coordinator = std::make_unique<PlaybackCoordinator>(
            PlaybackCoordinator::Engines{&run.engine, &run.vlc, &run.mpv}, [settings] { return settings; },
            run.analytics);
        run.coordinator->play(makeRequest(ContentKind::liveChannel, run.url));
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            gaps.look();
            for (Run &run : runs) {
                run.everPlaying = run.everPlaying || run.engine.isActivelyPlaying();
                if (run.failedAt < 0
                    && run.coordinator->state().kind() == PlaybackCoordinator::CoordinatorState::Kind::failed)
                    run.failedAt = clock.elapsed();
            }
            return runs[0].failedAt >= 0 && runs[1].failedAt >= 0;
        },
        12000));
    // Giving up on a stream that never loaded (which stops its player) does
    // not hold up the main thread: the Qt player is released on its own.
    EXPECT_LT(gaps.longestOwnMs(), 250) << gaps.describe().toStdString();
    for (Run &run : runs) {
        SCOPED_TRACE(run.url.toStdString());
        EXPECT_FALSE(run.everPlaying);
        EXPECT_GE(run.failedAt, 7900);
        EXPECT_LE(run.failedAt, 9500);
        EXPECT_EQ(run.coordinator->activeKind(), PlayerKind::avplayer);
        EXPECT_FALSE(run.engine.hasItem()); // stopped after the failure
        ASSERT_EQ(run.backend->named("playback_failed").size(), 1);
        EXPECT_EQ(run.backend->named("playback_failed").first().text("engine"), "AVPlayer");
        EXPECT_TRUE(run.vlc.loadCount == 0 && run.mpv.loadCount == 0); // the only engine tried
    }
}
