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

#include "app/playback/PlaybackService.h"
#include "app/playback/PlaybackServiceQtPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers every GET with the one file as a live stream would come: as
// "video/mp2t" without a length, on its own thread.
class FileServer : public QObject
{
public:
    explicit FileServer(QByteArray body) : m_body(std::move(body)) {}

    quint16 start()
    {
        moveToThread(&m_thread);
        m_thread.start();
        quint16 port = 0;
        QMetaObject::invokeMethod(
            this,
            [this, &port] {
                m_server = new QTcpServer(this);
                m_server->listen(QHostAddress::LocalHost, 0);
                connect(m_server, &QTcpServer::newConnection, this, [this] {
                    while (QTcpSocket *socket = m_server->nextPendingConnection())
                        serve(socket);
                });
                port = m_server->serverPort();
            },
            Qt::BlockingQueuedConnection);
        return port;
    }
    void finish()
    {
        QMetaObject::invokeMethod(this, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

private:
    void serve(QTcpSocket *socket)
    {
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nConnection: close\r\n\r\n");
            socket->write(m_body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QByteArray m_body;
    QThread m_thread;
    QTcpServer *m_server = nullptr;
};

QByteArray makeStream(int seconds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zap.ts"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        qFatal("bench_zap_platform: ffmpeg is not installed");
    QProcess process;
    process.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                           QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds), "-f", "lavfi",
                           "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264",
                           "-preset", "veryfast", "-g", "25", "-c:a", "aac", "-f", "mpegts", path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qFatal("bench_zap_platform: ffmpeg failed: %s", process.readAll().constData());
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Result
{
    std::vector<double> firstFrameMs;
    std::vector<double> playingMs;
    qint64 longestStallMs = 0;
};

QString channelUrl(const QString &baseUrl, int i)
{
    return baseUrl + (i % 2 ? "/live/u/p/2.ts" : "/live/u/p/1.ts");
}

void runEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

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
        player.setSource(QUrl(channelUrl(baseUrl, i)));
        player.play();
        QElapsedTimer wait;
        wait.start();
        while (!firstFrame && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (!firstFrame)
            qFatal("bench_zap_platform: bare zap %d showed no frame within 10 s", i);
        if (i > 0)
            result.firstFrameMs.push_back(*firstFrame / 1e6);
        runEvents(1000);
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
    // The main thread's heartbeat: the longest gap is the longest stall.
    qint64 lastBeat = clock.elapsed();
    qint64 longestStall = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - lastBeat);
        lastBeat = now;
    });
    heartbeat.start(5);

    Result result;
    for (int i = 0; i < zaps + 1; ++i) { // the first load warms up GStreamer and is not counted
        PlaybackRequest request;
        request.id = QString::number(i % 2);
        request.title = QStringLiteral("Channel");
        request.streamURL = channelUrl(baseUrl, i);
        request.contentKind = ContentKind::liveChannel;
        firstFrame.reset();
        playing.reset();
        zapStart = clock.nsecsElapsed();
        engine.load(request);
        QElapsedTimer wait;
        wait.start();
        while ((!firstFrame || !playing) && wait.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!playing && engine.isActivelyPlaying())
                playing = clock.nsecsElapsed() - zapStart;
        }
        if (!firstFrame || !playing)
            qFatal("bench_zap_platform: zap %d did not start within 10 s (frame: %s, playing: %s)", i,
                   firstFrame ? "yes" : "no", playing ? "yes" : "no");
        if (i > 0) {
            result.firstFrameMs.push_back(*firstFrame / 1e6);
            result.playingMs.push_back(*playing / 1e6);
        }
        // Watch the channel for a moment before the next zap.
        runEvents(300);
        if (i == 0)
            longestStall = 0; // start-up of GStreamer is not a zap
    }
    engine.stop();
    result.longestStallMs = longestStall;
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
    const QByteArray stream = makeStream(smoke ? 6 : 30);
    FileServer server(stream);
    const quint16 port = server.start();
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    out << "stream: " << stream.size() / 1024 << " KiB MPEG-TS (320x240 H.264 + AAC, 25 fps) over loopback HTTP\n";
    out.flush();

    // Warm up GStreamer's plugins and caches; not counted.
    zap(baseUrl, smoke ? 1 : 3);

    auto range = [](const std::vector<double> &values) {
        return QStringLiteral("median %1 ms (min %2, max %3)")
            .arg(median(values), 0, 'f', 1)
            .arg(*std::min_element(values.begin(), values.end()), 0, 'f', 1)
            .arg(*std::max_element(values.begin(), values.end()), 0, 'f', 1);
    };
    if (!smoke) {
        std::vector<double> stopMs;
        const Result bare = zapBare(baseUrl, zaps, stopMs);
        out << "bare QMediaPlayer on the main thread: " << zaps << " zaps\n"
            << "  new source -> first decoded frame: " << range(bare.firstFrameMs) << "\n"
            << "  stop() of the playing player (blocks the main thread): " << range(stopMs) << "\n";
        out.flush();
    }

    const char *levels[] = {"off (lowest)", "medium (default)"};
    for (const char *level : levels) {
        const Result result = zap(baseUrl, zaps);
        out << "engine, buffer level " << level << ": " << zaps << " zaps\n"
            << "  load -> first decoded frame: " << range(result.firstFrameMs) << "\n"
            << "  load -> actively playing:    " << range(result.playingMs) << "\n"
            << QStringLiteral("  longest main-thread stall while zapping: %1 ms\n").arg(result.longestStallMs);
        out.flush();
        if (smoke)
            break;
    }
    server.finish();
    return 0;
}
