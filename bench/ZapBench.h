#pragma once

// What the zap benchmarks share: a loopback server that hands out one
// MPEG-TS file as a live channel, the test stream made with ffmpeg, the
// event pump between zaps and the summary of the measured times.

#include "EventWaits.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace ZapBench {

// Answers every GET with its file as a live stream would come: as
// "video/mp2t" without a length, on its own thread.
class FileServer : public QObject
{
public:
    explicit FileServer(QByteArray body)
        : m_body(std::move(body))
    { }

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
        QMetaObject::invokeMethod(
            this, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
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

// A test picture and tone of `seconds`, 25 pictures a second, H.264 (a key
// picture every second) and AAC in MPEG-TS. `muxing` goes before the
// output's own options. `program` names the benchmark in fatal messages.
inline QByteArray makeStream(
    const char *program, int seconds, const QString &size, const QStringList &muxing = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zap.ts"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        qFatal("%s: ffmpeg is not installed", program);
    QStringList arguments { "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
        QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(seconds), "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264", "-preset",
        "veryfast", "-g", "25", "-c:a", "aac" };
    arguments << muxing << "-f"
              << "mpegts" << path;
    QProcess process;
    process.start(ffmpeg, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qFatal("%s: ffmpeg failed: %s", program, process.readAll().constData());
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "median M ms (min A, max B)", one decimal.
inline QString range(const std::vector<double> &values)
{
    return QStringLiteral("median %1 ms (min %2, max %3)")
        .arg(median(values), 0, 'f', 1)
        .arg(*std::min_element(values.begin(), values.end()), 0, 'f', 1)
        .arg(*std::max_element(values.begin(), values.end()), 0, 'f', 1);
}

// Handles events for `ms`, waiting at most `sliceMs` at a time.
inline void runEvents(int ms, int sliceMs)
{
    Q_UNUSED(sliceMs)
    BenchEvents::runFor(ms);
}

// How long the calling thread has waited, ready to run, for a core held by
// other threads since it started (the kernel's scheduler statistics), in
// nanoseconds; 0 where the kernel does not keep them.
inline qint64 threadCoreWaitNs()
{
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[96] = {};
    const ssize_t read = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (read <= 0)
        return 0;
    // "<time on a core> <time waiting for one> <slices>"
    unsigned long long onCore = 0;
    unsigned long long waiting = 0;
    return std::sscanf(text, "%llu %llu", &onCore, &waiting) == 2 ? qint64(waiting) : 0;
}

// How many nanoseconds of [from, to] (steady clock) a meter is not to count:
// waits for something outside the program (see RendererWaits).
using Discount = std::function<qint64(qint64 fromNs, qint64 toNs)>;

// What a meter leaves out of a stretch of the thread's time: what its
// discount names, and the time the thread was ready to run while every core
// was busy with other threads (on a machine drawing in software mostly the
// rasteriser's). Without a discount it leaves out nothing.
class WaitsLeftOut
{
public:
    void set(Discount discount)
    {
        m_discount = std::move(discount);
        restart();
    }
    // Starts the core waits to leave out from now.
    void restart()
    {
        if (m_discount)
            m_coreWaitNs = threadCoreWaitNs();
    }
    // What to leave out of [fromNs, toNs], the stretch since the last call
    // (or since set).
    qint64 take(qint64 fromNs, qint64 toNs)
    {
        if (!m_discount)
            return 0;
        const qint64 coreWait = threadCoreWaitNs();
        const qint64 left = m_discount(fromNs, toNs) + (coreWait - m_coreWaitNs);
        m_coreWaitNs = coreWait;
        return left;
    }

private:
    Discount m_discount;
    qint64 m_coreWaitNs = 0;
};

// The longest stall of the thread it is made on: a 5 ms heartbeat, whose
// longest gap is the stall. Once given a discount (leaveOutWaits) it also
// keeps the longest gap less the waits on others (WaitsLeftOut). Beside it,
// the most CPU time the thread spent between two beats: its own work,
// without any wait (for another thread, the renderer or a core).
class StallMeter
{
public:
    StallMeter()
    {
        m_lastBeatNs = BenchEvents::steadyNs();
        m_lastCpuNs = BenchEvents::threadCpuNs();
        m_heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_heartbeat, &QTimer::timeout, [this] {
            const qint64 now = BenchEvents::steadyNs();
            const qint64 cpu = BenchEvents::threadCpuNs();
            const qint64 gap = now - m_lastBeatNs;
            m_longestNs = std::max(m_longestNs, gap);
            m_longestCountedNs = std::max(m_longestCountedNs, gap - m_waits.take(m_lastBeatNs, now));
            m_mostWorkNs = std::max(m_mostWorkNs, cpu - m_lastCpuNs);
            m_lastBeatNs = now;
            m_lastCpuNs = cpu;
        });
        m_heartbeat.start(5);
    }

    void leaveOutWaits(Discount discount) { m_waits.set(std::move(discount)); }

    qint64 longestMs() const { return m_longestNs / 1000000; }
    // The longest gap less the waits left out.
    qint64 longestCountedMs() const { return m_longestCountedNs / 1000000; }
    // The most CPU time the thread spent between two beats.
    double mostWorkMs() const { return m_mostWorkNs / 1e6; }
    // Forgets the stalls so far (a warm-up).
    void reset()
    {
        m_longestNs = 0;
        m_longestCountedNs = 0;
        m_mostWorkNs = 0;
    }

private:
    qint64 m_lastBeatNs = 0;
    qint64 m_lastCpuNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestCountedNs = 0;
    qint64 m_mostWorkNs = 0;
    WaitsLeftOut m_waits;
    QTimer m_heartbeat;
};

// The application object of a zap benchmark. Besides running the program
// it measures the longest time the main thread spends handling one event
// (a timer of the engine, a picture reaching the view): the heartbeat of
// StallMeter also counts the moments the machine's other work keeps the
// thread from running, which a loaded machine makes long; this figure counts
// only the program's own steps.
class TimedApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Only the main thread's events: the other threads' event loops run
        // beside it, and counting them here would mix their times and the
        // nesting depth into the main thread's.
        if (QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        if (m_depth++ > 0) {
            const bool handled = QGuiApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        const qint64 startNs = BenchEvents::steadyNs();
        m_waits.restart();
        const qint64 cpuStart = BenchEvents::threadCpuNs();
        // Read before the event is handled: handling may delete either.
        const char *receiverClass = receiver ? receiver->metaObject()->className() : "none";
        const int type = int(event->type());
        const bool handled = QGuiApplication::notify(receiver, event);
        --m_depth;
        const qint64 endNs = BenchEvents::steadyNs();
        const qint64 cpu = BenchEvents::threadCpuNs() - cpuStart;
        m_longestWithWaitsNs = std::max(m_longestWithWaitsNs, endNs - startNs);
        const qint64 elapsed = endNs - startNs - m_waits.take(startNs, endNs);
        if (elapsed > m_longestStepNs)
            m_longestStep = QStringLiteral("event %1 to %2").arg(type).arg(QLatin1String(receiverClass));
        if (cpu > m_longestCpuNs) {
            m_longestCpuNs = cpu;
            m_longestCpuStep = QStringLiteral("event %1 to %2").arg(type).arg(QLatin1String(receiverClass));
        }
        note(elapsed);
        return handled;
    }

    // A step the program ran outside an event (a call it made itself).
    void note(qint64 nanoseconds)
    {
        m_longestStepNs = std::max(m_longestStepNs, nanoseconds);
        m_longestWithWaitsNs = std::max(m_longestWithWaitsNs, nanoseconds);
    }
    // Leaves out of each event's wall time the waits `discount` names in it
    // (see RendererWaits) and the time the thread waited, ready to run, for
    // a core other threads held; longestStepWithWaitsMs keeps them.
    void leaveOutWaits(Discount discount) { m_waits.set(std::move(discount)); }
    double longestStepWithWaitsMs() const { return m_longestWithWaitsNs / 1e6; }
    double longestStepMs() const { return m_longestStepNs / 1e6; }
    // What the longest step was ("event <type> to <receiver class>").
    QString longestStep() const { return m_longestStep; }
    // The most main-thread CPU time one event took, and which event it was:
    // unlike the wall time it does not grow while the machine's other
    // programs hold the core.
    double longestStepCpuMs() const { return m_longestCpuNs / 1e6; }
    QString longestCpuStep() const { return m_longestCpuStep; }
    void resetSteps()
    {
        m_longestStepNs = 0;
        m_longestWithWaitsNs = 0;
        m_longestStep.clear();
        m_longestCpuNs = 0;
        m_longestCpuStep.clear();
    }

private:
    int m_depth = 0;
    qint64 m_longestStepNs = 0;
    qint64 m_longestWithWaitsNs = 0;
    WaitsLeftOut m_waits;
    QString m_longestStep;
    qint64 m_longestCpuNs = 0;
    QString m_longestCpuStep;
};

// The two channel addresses zapped between (the same stream).
inline QString channelUrl(const QString &baseUrl, int zap)
{
    return baseUrl + QStringLiteral("/live/u/p/%1.ts").arg(zap % 2 + 1);
}

} // namespace ZapBench
