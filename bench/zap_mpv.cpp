// Zap time of the libmpv engine: from `load` to the first frame drawn, for
// a local MPEG-TS served over loopback HTTP as a live stream would be. Each
// zap is what the player does on a channel change: the engine stops the
// previous stream (its handle is destroyed) and starts a fresh handle with
// the options of the buffering level. Reported per buffering level (off,
// the lowest; low; medium, the default): the median, minimum and maximum of
// the zaps, the time until the engine counts as actively playing, and the
// longest stall of the main thread while zapping.
//
// Frames go to the headless software renderer by default; with --view they
// go to the engine's Qt Quick view in a window (needs a display with OpenGL,
// e.g. QT_QPA_PLATFORM=xcb under Xvfb).
//
// --option name=value adds a libmpv option after the engine's own (to
// compare settings); it may be repeated.
//
//   bench_zap_mpv [--zaps N] [--view] [--option name=value]... [--smoke]

#include "EventWaits.h"
#include "app/playback/mpv/MPVOpenGLView.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/mpv/MPVSoftwareRenderer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Serves one file to every GET as "video/mp2t" without a length (a live
// channel), from its own thread.
class LiveFileServer : public QObject
{
public:
    explicit LiveFileServer(QByteArray body)
        : m_body(std::move(body))
    { }
    ~LiveFileServer() override
    {
        m_thread.quit();
        m_thread.wait();
    }

    quint16 start()
    {
        moveToThread(&m_thread);
        m_thread.start();
        quint16 port = 0;
        QMetaObject::invokeMethod(
            this,
            [this, &port] {
                auto *server = new QTcpServer(this);
                server->listen(QHostAddress::LocalHost, 0);
                connect(server, &QTcpServer::newConnection, this, [this, server] {
                    while (QTcpSocket *socket = server->nextPendingConnection())
                        serve(socket);
                });
                port = server->serverPort();
            },
            Qt::BlockingQueuedConnection);
        return port;
    }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nConnection: close\r\n\r\n");
            socket->write(m_body);
            socket->disconnectFromHost();
        });
    }

    QByteArray m_body;
    QThread m_thread;
};

QByteArray makeClip(const QString &dir)
{
    const QString path = dir + QStringLiteral("/zap.ts");
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
            "testsrc=size=640x360:rate=25:duration=10", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000:duration=10", "-c:v", "libx264", "-preset", "veryfast",
            "-g", "50", "-c:a", "aac", "-f", "mpegts", path });
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        qFatal("bench_zap_mpv: ffmpeg failed (is it installed?): %s", ffmpeg.readAll().constData());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("bench_zap_mpv: cannot read %s", qPrintable(path));
    return file.readAll();
}

bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    return BenchEvents::waitUntil(done, timeoutMs);
}

struct Stats
{
    double median = 0, min = 0, max = 0;
};

Stats stats(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    Stats s;
    if (values.empty())
        return s;
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

// Measures the longest gap between ticks of a 5 ms main-thread timer.
class StallMeter
{
public:
    StallMeter()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(5);
        m_last = m_clock.elapsed();
    }
    qint64 longest() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    bool smoke = false;
    bool view = false;
    int zaps = 10;
    QList<MPVOption> options { { QStringLiteral("ao"), QStringLiteral("null") } };
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--option" && i + 1 < argc) {
            const QString pair = QString::fromLocal8Bit(argv[++i]);
            options << MPVOption { pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1) };
        } else if (arg == "--smoke")
            smoke = true;
        else if (arg == "--view")
            view = true;
        else if (arg == "--zaps" && i + 1 < argc)
            zaps = std::max(1, QByteArray(argv[++i]).toInt());
    }
    if (smoke)
        zaps = 1;
    if (view)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    QGuiApplication app(argc, argv);
    // libmpv refuses to start under another numeric locale.
    std::setlocale(LC_NUMERIC, "C");

    QTemporaryDir dir;
    LiveFileServer server(makeClip(dir.path()));
    const quint16 port = server.start();
    const QString url = QStringLiteral("http://127.0.0.1:%1/live/zap.ts").arg(port);

    std::printf(
        "bench_zap_mpv: load -> first frame drawn, local MPEG-TS 640x360 over loopback, %d zaps, %s\n", zaps,
        view ? "Qt Quick view (OpenGL)" : "headless software renderer");
    std::printf("%-8s %10s %10s %10s %14s %12s\n", "level", "median ms", "min ms", "max ms", "playing (med)",
        "stall ms");

    bool failed = false;
    for (const AppSettings::BufferLevel level :
        { AppSettings::BufferLevel::off, AppSettings::BufferLevel::low, AppSettings::BufferLevel::medium }) {
        AppSettings settings;
        settings.bufferLevel = level;
        MPVPlaybackService engine(
            [&] { return settings; }, [] { return QStringLiteral("Off"); }, PlaybackClock::system(), options);
        MPVSoftwareRenderer renderer(QSize(640, 360));
        std::unique_ptr<QQuickWindow> window;
        if (view) {
            window = std::make_unique<QQuickWindow>();
            window->resize(640, 360);
            engine.sharedVideoView()->setParentItem(window->contentItem());
            engine.sharedVideoView()->setSize(QSizeF(640, 360));
            window->show();
            pumpUntil([&] { return window->isExposed(); }, 10000);
        } else {
            engine.attachView(&renderer);
        }

        bool drawn = false;
        QObject::connect(&engine, &MPVPlaybackService::hasProducedPlaybackOutputChanged, &engine, [&] {
            if (engine.hasProducedPlaybackOutput())
                drawn = true;
        });

        std::vector<double> toFrame, toPlaying;
        StallMeter stalls;
        for (int i = 0; i < zaps + 1; ++i) { // the first zap warms up and is not counted
            drawn = false;
            QElapsedTimer timer;
            timer.start();
            engine.load(url);
            if (!pumpUntil([&] { return drawn; }, 10000)) {
                std::fprintf(stderr,
                    "bench_zap_mpv: no frame within 10 s (zap %d; error \"%s\", render context %d, playing "
                    "%d at "
                    "%.2f s)\n",
                    i, qPrintable(engine.errorMessage()), int(engine.hasRenderContext()),
                    int(engine.isPlaying()), engine.currentTime());
                failed = true;
                break;
            }
            const double frameMs = double(timer.nsecsElapsed()) / 1e6;
            pumpUntil([&] { return engine.isActivelyPlaying(); }, 10000);
            const double playingMs = double(timer.nsecsElapsed()) / 1e6;
            if (i > 0 || smoke) {
                toFrame.push_back(frameMs);
                toPlaying.push_back(playingMs);
            }
            pumpUntil([] { return false; }, 200); // watch a little before the next zap
        }
        engine.stop();
        const Stats frame = stats(toFrame);
        const Stats playing = stats(toPlaying);
        std::printf("%-8s %10.1f %10.1f %10.1f %14.1f %12lld\n", qPrintable(toRaw(level)), frame.median,
            frame.min, frame.max, playing.median, static_cast<long long>(stalls.longest()));
        std::fflush(stdout);
        if (failed)
            break;
    }
    return failed ? 1 : 0;
}
