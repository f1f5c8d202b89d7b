// Start-up time and idle memory of the application.
//
// Starts the built application (build/<preset>/app/zumlitv) on a virtual X
// display of its own, with fresh user folders in which the onboarding is
// done and no playlist exists (so the window settles on the login screen),
// and with the remote configuration and the analytics collector pointed at
// a loopback listener of this program. Two kinds of start are measured
// apart:
//   - cold: a cache folder of its own for every start, as on the very first
//     start of a user (Qt's caches are empty); the graphics driver's own
//     shader cache is warm, as after any earlier start of any program that
//     compiled the same shaders (a folder of its own, filled by the file
//     cache's warm-up start);
//   - warm: one cache folder shared by the starts, filled by a start before
//     them, as on every later start of that user.
// Settings and data folders are fresh for every start. For each kind it
// measures:
//   - the time from starting the process to the first frame of the root
//     view (the application reports that frame on its standard error when
//     ZUMLI_REPORT_FIRST_FRAME is set), target at most 400 ms (median);
//   - whether anything reached the network before that frame (target: no
//     connection to the listener before it);
//   - the private anonymous memory once the window idles on the login screen
//     (after the splash's 3 s and its fade), target at most 85 MB, and the
//     resident memory then (printed; a software OpenGL driver alone keeps
//     about 68 MB of its code resident).
//
//   bench_startup [--runs N] [--app PATH] [--smoke]
//
// Without a display of its own it runs itself again under xvfb-run.
#include "EventWaits.h"
#include "shared/model/AppConstants.h"
#include "shared/platform/FilePreferences.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr double kFirstFrameTargetMs = 400;
constexpr double kIdleAnonymousTargetMb = 85;
constexpr int kIdleAfterFirstFrameMs = 5000; // splash 3 s, fade 0.4 s, settling

struct Run
{
    std::optional<double> firstFrameMs;
    std::optional<double> firstConnectionMs;
    std::optional<double> idleResidentMb;
    std::optional<double> idleAnonymousMb;
    QString failure;
};

void pump(int ms)
{
    BenchEvents::runFor(ms);
}

// A "Key:   123456 kB" line of a /proc file of the process, in MB.
std::optional<double> procValueMb(qint64 pid, const char *file, const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return std::nullopt;
}

std::optional<double> residentMb(qint64 pid)
{
    return procValueMb(pid, "status", "VmRSS:");
}

// Private anonymous memory: the heap, stacks and other memory the process
// made itself, not the code and data of the libraries it maps.
std::optional<double> anonymousMb(qint64 pid)
{
    return procValueMb(pid, "smaps_rollup", "Anonymous:");
}

// Variables that would turn off the shader caches the application relies
// on: the figures are those of a user's environment, where they are unset.
const char *const kCacheSwitches[]
    = { "MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE", "MESA_SHADER_CACHE_DIR",
          "MESA_GLSL_CACHE_DIR", "QT_DISABLE_SHADER_DISK_CACHE", "QML_DISABLE_DISK_CACHE" };

// `cacheFolder` is the user's cache folder (XDG_CACHE_HOME); empty: a fresh
// one for this start alone. `driverCache`, when given, is where the graphics
// driver keeps its compiled shaders (else in the cache folder).
Run runOnce(const QString &app, const QString &cacheFolder, bool measureIdle, const QString &driverCache = {})
{
    Run run;
    QTemporaryDir home;
    const QString config = home.path() + QStringLiteral("/config");
    const QString cache = cacheFolder.isEmpty() ? home.path() + QStringLiteral("/cache") : cacheFolder;
    {
        // Onboarding done, nothing else: the window ends on the login screen.
        FilePreferences preferences(config + QStringLiteral("/zumlitv/preferences.json"));
        preferences.setBoolean(Constants::StorageKeys::hasCompletedOnboarding, true);
    }

    QElapsedTimer clock;
    QTcpServer network;
    network.listen(QHostAddress::LocalHost);
    QObject::connect(&network, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = network.nextPendingConnection()) {
            if (!run.firstConnectionMs)
                run.firstConnectionMs = double(clock.nsecsElapsed()) / 1e6;
            socket->close();
            socket->deleteLater();
        }
    });
    const QString loopback = QStringLiteral("http://127.0.0.1:%1").arg(network.serverPort());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : kCacheSwitches)
        env.remove(QString::fromLatin1(name));
    if (!driverCache.isEmpty())
        env.insert(QStringLiteral("MESA_SHADER_CACHE_DIR"), driverCache);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ZUMLI_REMOTE_CONFIG_URL"), loopback + QStringLiteral("/config.json"));
    env.insert(QStringLiteral("ZUMLI_ANALYTICS_COLLECTOR_URL"), loopback + QStringLiteral("/collect"));
    env.insert(QStringLiteral("ZUMLI_REPORT_FIRST_FRAME"), QStringLiteral("1"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray errors;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        errors += process.readAllStandardError();
        if (!run.firstFrameMs && errors.contains("zumlitv: first frame"))
            run.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    });
    clock.start();
    process.start(app, {});
    if (!process.waitForStarted(10000)) {
        run.failure = QStringLiteral("could not start %1: %2").arg(app, process.errorString());
        return run;
    }
    // Only a start that hangs fails; a starved machine's slow start is a
    // figure like any other.
    QDeadlineTimer deadline(120000);
    while (!run.firstFrameMs && process.state() == QProcess::Running && !deadline.hasExpired())
        pump(2);
    if (!run.firstFrameMs) {
        run.failure = QStringLiteral("no first frame reported; the application said:\n")
            + QString::fromLocal8Bit(errors.right(2000));
    } else if (measureIdle) {
        pump(kIdleAfterFirstFrameMs);
        run.idleResidentMb = residentMb(process.processId());
        run.idleAnonymousMb = anonymousMb(process.processId());
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What a cache folder holds: each entry with the bytes below it.
QString cacheContents(const QString &folder)
{
    QStringList entries;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        qint64 bytes = entry.isFile() ? entry.size() : 0;
        QDirIterator files(entry.filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            bytes += files.fileInfo().size();
        }
        entries.append(QStringLiteral("%1 (%2 kB)").arg(entry.fileName()).arg(bytes / 1024));
    }
    return entries.isEmpty() ? QStringLiteral("nothing") : entries.join(QStringLiteral(", "));
}

struct Series
{
    QString kind;
    QList<double> firstFrames;
    QList<double> memory;
    QList<double> anonymous;
    bool networkBeforeFrame = false;
    QString failure;
};

Series runSeries(QTextStream &out, const QString &kind, const QString &app, const QString &cacheFolder,
    int runs, bool measureIdle, const QString &driverCache = {})
{
    Series series;
    series.kind = kind;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(app, cacheFolder, measureIdle, driverCache);
        if (!run.failure.isEmpty()) {
            series.failure = run.failure;
            out << "bench_startup: " << run.failure << "\n";
            return series;
        }
        series.firstFrames.append(*run.firstFrameMs);
        if (run.idleResidentMb)
            series.memory.append(*run.idleResidentMb);
        if (run.idleAnonymousMb)
            series.anonymous.append(*run.idleAnonymousMb);
        const bool early = run.firstConnectionMs && *run.firstConnectionMs < *run.firstFrameMs;
        series.networkBeforeFrame = series.networkBeforeFrame || early;
        out << kind << " run " << (i + 1) << ": first frame " << *run.firstFrameMs << " ms, first connection "
            << (run.firstConnectionMs ? QString::number(*run.firstConnectionMs) + QStringLiteral(" ms")
                                      : QStringLiteral("none"))
            << ", idle resident " << (run.idleResidentMb ? QString::number(*run.idleResidentMb, 'f', 1) : "?")
            << " MB, of it private anonymous "
            << (run.idleAnonymousMb ? QString::number(*run.idleAnonymousMb, 'f', 1) : "?") << " MB\n";
        out.flush();
    }
    return series;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList args = application.arguments();
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    int runs = smoke ? 1 : 7;
    QString app = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/zumlitv");
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QStringLiteral("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QStringLiteral("--app"))
            app = args[i + 1];
    }
    QTextStream out(stdout);

    // A display of its own, so that no other program's windows share it.
    if (!qEnvironmentVariableIsSet("ZUMLI_BENCH_OWN_DISPLAY")) {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty()) {
            out << "bench_startup: xvfb-run is not installed (scripts/install-deps.sh installs it)\n";
            return 1;
        }
        QProcess inner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUMLI_BENCH_OWN_DISPLAY"), QStringLiteral("1"));
        inner.setProcessEnvironment(env);
        inner.setProcessChannelMode(QProcess::ForwardedChannels);
        inner.start(xvfbRun,
            QStringList { QStringLiteral("-a"), QStringLiteral("-s"),
                QStringLiteral("-screen 0 1600x1000x24 -nolisten tcp") }
                + args);
        inner.waitForFinished(-1);
        return inner.exitStatus() == QProcess::NormalExit ? inner.exitCode() : 1;
    }

    if (!QFile::exists(app)) {
        out << "bench_startup: no application at " << app << " (build the target zumlitv)\n";
        return 1;
    }

    // A first start warms the file cache and the driver's shader cache; it
    // is reported but not counted.
    QTemporaryDir driverCache;
    const Run warmUp = runOnce(app, {}, false, driverCache.path());
    if (!warmUp.failure.isEmpty()) {
        out << "bench_startup: " << warmUp.failure << "\n";
        return 1;
    }
    out << "file cache warm-up start: first frame " << *warmUp.firstFrameMs << " ms\n";

    QTemporaryDir sharedCache;
    const Series cold = runSeries(out, QStringLiteral("cold"), app, {}, runs, !smoke, driverCache.path());
    if (!cold.failure.isEmpty())
        return 1;
    // The start that fills the shared cache folder is the user's first one.
    const Run filling = runOnce(app, sharedCache.path(), false);
    if (!filling.failure.isEmpty()) {
        out << "bench_startup: " << filling.failure << "\n";
        return 1;
    }
    out << "start that fills the cache folder: first frame " << *filling.firstFrameMs << " ms; it holds "
        << cacheContents(sharedCache.path()) << "\n";
    const Series warm = runSeries(out, QStringLiteral("warm"), app, sharedCache.path(), runs, !smoke);
    if (!warm.failure.isEmpty())
        return 1;
    if (smoke)
        return 0;

    bool met = true;
    for (const Series *series : { &cold, &warm }) {
        const double frame = median(series->firstFrames);
        const double resident = series->memory.isEmpty() ? 1e9 : median(series->memory);
        const double anonymous = series->anonymous.isEmpty() ? 1e9 : median(series->anonymous);
        out << series->kind << " start to first frame (median of " << runs << "): " << frame
            << " ms, target <= " << kFirstFrameTargetMs << " ms\n";
        out << series->kind
            << " network before the first frame: " << (series->networkBeforeFrame ? "yes" : "no")
            << ", target no\n";
        out << series->kind << " at idle on the login screen (median): private anonymous "
            << QString::number(anonymous, 'f', 1) << " MB, target <= " << kIdleAnonymousTargetMb
            << " MB; resident " << QString::number(resident, 'f', 1) << " MB\n";
        met = met && frame <= kFirstFrameTargetMs && !series->networkBeforeFrame
            && anonymous <= kIdleAnonymousTargetMb;
    }
    out << (met ? "targets met\n" : "TARGET MISSED\n");
    return met ? 0 : 1;
}
