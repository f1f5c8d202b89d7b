// Zap time of the libvlc engine: from `load` of a live channel to the first
// picture of running playback reaching the view (the first picture shown
// while libvlc's clock runs, not the picture it shows ahead while it still
// buffers), for a local MPEG-TS served over loopback HTTP, at the lowest
// buffer level (500 ms network caching) and at the default (3000 ms). Also
// reports the time to that ahead picture, to the coordinator's start
// confirmation (actively playing, seen by the 0.25 s poll), the longest
// stall of the main thread while zapping (a heartbeat) and the longest step
// the main thread spent on the zap (the load call, or handling one event);
// the target is one frame, 16 ms.
//
// libvlc shows a picture when the stream's clock reaches its time stamp, so
// the stream's own delay between its clock references (PCR) and its
// pictures' time stamps adds to the zap: the program runs two muxings of the
// same pictures, ffmpeg's default (time stamps 0.7 s ahead of the clock
// references) and a low-delay one (no offset).
//
//   bench_zap_vlc [--zaps N] [--smoke]

#include "EventWaits.h"
#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "bench/ZapBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A channel change may hold the main thread for at most one frame.
constexpr double maxStepMs = 16;

struct Result
{
    std::vector<double> runningFrameMs;
    std::vector<double> firstFrameMs;
    std::vector<double> playingMs;
    qint64 longestStallMs = 0;
    double longestStepMs = 0;
};

// Zaps between two channel addresses (the same stream) at `level`, watching
// each channel for a moment before the next zap. The first `warmUp` zaps
// are not counted.
Result zap(ZapBench::TimedApplication &app, VLCPlaybackService &engine, AppSettings &settings,
    AppSettings::BufferLevel level, const QString &baseUrl, int zaps, int warmUp)
{
    app.resetSteps();
    settings.bufferLevel = level;
    VLCActualDrawableView drawable;
    QVideoSink sink;
    drawable.setVideoSink(&sink);
    engine.mediaPlayer()->setDrawable(&drawable);

    QElapsedTimer clock;
    clock.start();
    qint64 zapStart = 0;
    std::optional<qint64> firstFrame;
    std::optional<qint64> runningFrame;
    std::optional<qint64> playing;
    bool armed = false;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
        if (!frame.isValid() || !armed)
            return;
        const qint64 now = clock.nsecsElapsed() - zapStart;
        if (!firstFrame)
            firstFrame = now;
        // The clock runs once the player's time has moved from 0.
        if (!runningFrame && engine.mediaPlayer()->time() > 0)
            runningFrame = now;
    });
    ZapBench::StallMeter stalls;

    Result result;
    for (int i = 0; i < zaps + warmUp; ++i) {
        PlaybackRequest request;
        request.id = QString::number(i % 2);
        request.title = QStringLiteral("Channel");
        request.streamURL = ZapBench::channelUrl(baseUrl, i);
        request.contentKind = ContentKind::liveChannel;
        firstFrame.reset();
        runningFrame.reset();
        playing.reset();
        armed = false;
        zapStart = clock.nsecsElapsed();
        engine.load(request);
        app.note(clock.nsecsElapsed() - zapStart);
        // A picture of the previous channel may still wait in the queue.
        QCoreApplication::sendPostedEvents();
        armed = true;
        BenchEvents::waitUntil(
            [&] {
                if (!playing && engine.isActivelyPlaying())
                    playing = clock.nsecsElapsed() - zapStart;
                return runningFrame && playing;
            },
            60000);
        if (!runningFrame || !playing)
            qFatal("bench_zap_vlc: zap %d did not start within 60 s (running picture: %s, playing: %s)", i,
                runningFrame ? "yes" : "no", playing ? "yes" : "no");
        if (i >= warmUp) {
            result.runningFrameMs.push_back(*runningFrame / 1e6);
            result.firstFrameMs.push_back(*firstFrame / 1e6);
            result.playingMs.push_back(*playing / 1e6);
        }
        ZapBench::runEvents(300, 5);
        if (i < warmUp) {
            stalls.reset();
            app.resetSteps();
        }
    }
    engine.stop();
    engine.mediaPlayer()->setDrawable(nullptr);
    result.longestStallMs = stalls.longestMs();
    result.longestStepMs = app.longestStepMs();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZapBench::TimedApplication app(argc, argv);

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
        zaps = 1;

    QTextStream out(stdout);
    AppSettings settings;
    QElapsedTimer creation;
    creation.start();
    VLCPlaybackService engine(VLCPlaybackService::nativeBackend({ QStringLiteral("--aout=dummy") }),
        [&settings] { return settings; });
    out << QStringLiteral("libvlc instance and player made in %1 ms\n").arg(creation.elapsed());
    if (!engine.mediaPlayer())
        qFatal("bench_zap_vlc: libvlc did not start");

    using ZapBench::median;
    using ZapBench::range;

    struct Muxing
    {
        const char *name;
        bool lowDelay;
    };
    const Muxing muxings[] = { { "low-delay muxing (time stamps at the clock references)", true },
        { "ffmpeg's default muxing (time stamps 0.7 s ahead of the clock references)", false } };
    bool warmedUp = false;
    for (const Muxing &muxing : muxings) {
        const QStringList lowDelay { "-muxdelay", "0", "-muxpreload", "0" };
        const QByteArray stream = ZapBench::makeStream("bench_zap_vlc", smoke ? 4 : 20,
            QStringLiteral("640x360"), muxing.lowDelay ? lowDelay : QStringList());
        ZapBench::FileServer server(stream);
        const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.start());
        out << "stream: " << stream.size() / 1024 << " KiB MPEG-TS (640x360 H.264 + AAC, 25 fps), "
            << muxing.name << ", over loopback HTTP\n";
        out.flush();
        const struct
        {
            AppSettings::BufferLevel level;
            const char *name;
            int cachingMs;
        } levels[] = { { AppSettings::BufferLevel::off, "off (lowest)", 500 },
            { AppSettings::BufferLevel::medium, "medium (default)", 3000 } };
        for (const auto &level : levels) {
            // The first zap of the process loads libvlc's modules; not counted.
            const Result result = zap(app, engine, settings, level.level, baseUrl, zaps, warmedUp ? 0 : 1);
            warmedUp = true;
            const double target = level.cachingMs + 150;
            out << "  buffer level " << level.name << " (network caching " << level.cachingMs
                << " ms): " << zaps << " zaps\n"
                << "    load -> first picture of running playback: " << range(result.runningFrameMs)
                << QStringLiteral("  [target <= %1 ms: %2]\n")
                       .arg(target)
                       .arg(median(result.runningFrameMs) <= target ? QStringLiteral("met")
                                                                    : QStringLiteral("missed"))
                << "    load -> picture shown ahead while buffering: " << range(result.firstFrameMs) << "\n"
                << "    load -> actively playing (0.25 s poll): " << range(result.playingMs) << "\n"
                << QStringLiteral("    longest main-thread stall while zapping (heartbeat; a busy machine "
                                  "lengthens it): %1 ms\n")
                       .arg(result.longestStallMs)
                << QStringLiteral("    longest main-thread step while zapping (the load call or one event): "
                                  "%1 ms  [target <= %2 ms: %3]\n")
                       .arg(result.longestStepMs, 0, 'f', 1)
                       .arg(maxStepMs)
                       .arg(result.longestStepMs <= maxStepMs ? QStringLiteral("met")
                                                              : QStringLiteral("missed"));
            out.flush();
            if (smoke)
                break;
        }
        server.finish();
        if (smoke)
            break;
    }
    return 0;
}
