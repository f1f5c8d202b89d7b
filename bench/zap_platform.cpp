// Zap time of the platform-player engine (Qt Multimedia on GStreamer): from
// `load` of a live channel to the first decoded frame reaching the view's
// video sink, for a local MPEG-TS served over loopback HTTP. Also reports
// the time until the engine counts as actively playing (the coordinator's
// start confirmation; a live channel is started 0.5 s after it is ready)
// and the longest stall of the main thread while zapping. For comparison it
// zaps a bare QMediaPlayer on the main thread the same way (stop, new
// source, play), timing the new source to its first frame and, apart, the
// stop, which blocks the calling thread.
//
//   bench_zap_platform [--zaps N] [--smoke]
//
// The engine reads no settings, so the buffering level does not change its
// work; both the lowest level and the default are run to show that.

#include "EventWaits.h"
#include "app/playback/platform/PlaybackService.h"
#include "app/playback/platform/PlaybackServiceQtPlayer.h"
#include "bench/ZapBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QTextStream>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Result
{
    std::vector<double> firstFrameMs;
    std::vector<double> playingMs;
    qint64 longestStallMs = 0;
};

// A bare QMediaPlayer on the main thread: stop, new source, play.
Result zapBare(const QString &baseUrl, int zaps, std::vector<double> &stopMs)
{
    QMediaPlayer player;
    QVideoSink sink;
    player.setVideoSink(&sink);
    QElapsedTimer clock;
    clock.start();
    qint64 zapStart = -1;
    std::optional<qint64> firstFrame;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
        if (frame.isValid() && zapStart >= 0 && !firstFrame)
            firstFrame = clock.nsecsElapsed() - zapStart;
    });
    Result result;
    for (int i = 0; i < zaps + 1; ++i) {
        QElapsedTimer stopping;
        stopping.start();
        player.stop();
        if (i > 0)
            stopMs.push_back(stopping.nsecsElapsed() / 1e6);
        zapStart = -1;
        firstFrame.reset();
        zapStart = clock.nsecsElapsed();
        player.setSource(QUrl(ZapBench::channelUrl(baseUrl, i)));
        player.play();
        BenchEvents::waitUntil([&] { return bool(firstFrame); }, 10000);
        if (!firstFrame)
            qFatal("bench_zap_platform: bare zap %d showed no frame within 10 s", i);
        if (i > 0)
            result.firstFrameMs.push_back(*firstFrame / 1e6);
        ZapBench::runEvents(1000, 2);
    }
    player.stop();
    return result;
}

// Zaps `zaps` times between two channel addresses (the same stream),
// watching each channel for a moment before the next zap.
Result zap(const QString &baseUrl, int zaps)
{
    PlaybackService engine(std::make_shared<PlaybackServiceQtPlayer::Factory>());
    QVideoSink sink;
    engine.setVideoSink(&sink);

    QElapsedTimer clock;
    clock.start();
    qint64 zapStart = -1;
    std::optional<qint64> firstFrame;
    std::optional<qint64> playing;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
        if (frame.isValid() && zapStart >= 0 && !firstFrame)
            firstFrame = clock.nsecsElapsed() - zapStart;
    });
    ZapBench::StallMeter stalls;

    Result result;
    for (int i = 0; i < zaps + 1; ++i) { // the first load warms up GStreamer and is not counted
        PlaybackRequest request;
        request.id = QString::number(i % 2);
        request.title = QStringLiteral("Channel");
        request.streamURL = ZapBench::channelUrl(baseUrl, i);
        request.contentKind = ContentKind::liveChannel;
        firstFrame.reset();
        playing.reset();
        zapStart = clock.nsecsElapsed();
        engine.load(request);
        BenchEvents::waitUntil(
            [&] {
                if (!playing && engine.isActivelyPlaying())
                    playing = clock.nsecsElapsed() - zapStart;
                return firstFrame && playing;
            },
            60000);
        if (!firstFrame || !playing)
            qFatal("bench_zap_platform: zap %d did not start within 60 s (frame: %s, playing: %s)", i,
                firstFrame ? "yes" : "no", playing ? "yes" : "no");
        if (i > 0) {
            result.firstFrameMs.push_back(*firstFrame / 1e6);
            result.playingMs.push_back(*playing / 1e6);
        }
        // Watch the channel for a moment before the next zap.
        ZapBench::runEvents(300, 2);
        if (i == 0)
            stalls.reset(); // start-up of GStreamer is not a zap
    }
    engine.stop();
    result.longestStallMs = stalls.longestMs();
    PlaybackServiceQtPlayer::waitForReleasedPlayers(5000);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PlaybackServiceQtPlayer::pinGStreamerBackend();
    QGuiApplication app(argc, argv);

    bool smoke = false;
    int zaps = 10;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--smoke")
            smoke = true;
        else if (arguments[i] == "--zaps" && i + 1 < arguments.size())
            zaps = std::max(1, arguments[++i].toInt());
    }
    if (smoke)
        zaps = 2;

    QTextStream out(stdout);
    const QByteArray stream
        = ZapBench::makeStream("bench_zap_platform", smoke ? 6 : 30, QStringLiteral("320x240"));
    ZapBench::FileServer server(stream);
    const quint16 port = server.start();
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    out << "stream: " << stream.size() / 1024
        << " KiB MPEG-TS (320x240 H.264 + AAC, 25 fps) over loopback HTTP\n";
    out.flush();

    // Warm up GStreamer's plugins and caches; not counted.
    zap(baseUrl, smoke ? 1 : 3);

    using ZapBench::range;
    if (!smoke) {
        std::vector<double> stopMs;
        const Result bare = zapBare(baseUrl, zaps, stopMs);
        out << "bare QMediaPlayer on the main thread: " << zaps << " zaps\n"
            << "  new source -> first decoded frame: " << range(bare.firstFrameMs) << "\n"
            << "  stop() of the playing player (blocks the main thread): " << range(stopMs) << "\n";
        out.flush();
    }

    const char *levels[] = { "off (lowest)", "medium (default)" };
    for (const char *level : levels) {
        const Result result = zap(baseUrl, zaps);
        out << "engine, buffer level " << level << ": " << zaps << " zaps\n"
            << "  load -> first decoded frame: " << range(result.firstFrameMs) << "\n"
            << "  load -> actively playing:    " << range(result.playingMs) << "\n"
            << QStringLiteral("  longest main-thread stall while zapping: %1 ms\n")
                   .arg(result.longestStallMs);
        out.flush();
        if (smoke)
            break;
    }
    server.finish();
    return 0;
}
