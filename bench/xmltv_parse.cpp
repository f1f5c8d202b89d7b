// Parsing speed and memory of XMLTV programme guides.
//
//   bench_xmltv_parse [--smoke] [--runs N] [--service] [--disk] PATH
//
// PATH is an XMLTV document, plain or gzip (".gz"; see bench/README.md for
// the generated 3,000-channel, 7-day guide). Each run streams the file in
// 256 KB reads through the guide service's parser (inflating ".gz" files as
// they stream) into the service's per-channel entries. --service also
// fetches the file through XMLTVService (a file address: transfer, parse,
// memory cache; the disk cache is off). --disk writes the parsed guide as
// the service's cache file and reads it back (what a restart costs).
// --smoke generates a small guide,
// plain and gzip, and runs once on each. A PATH that does not exist is
// written first: 3,000 channels x 7 days from yesterday on (about 506,000
// programmes; gzip when it ends in ".gz"); run again to measure.
//
// Targets, together: plain and gzip <= 0.5 s (median of the runs), peak
// resident size <= 250 MB (the program prints its own; /usr/bin/time -v says the
// same).

#include "bench/generator/BenchGenerator.h"
#include "shared/providers/XMLTVDiskCache.h"
#include "shared/providers/XMLTVDocumentParser.h"
#include "shared/providers/XMLTVService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>

namespace {

QTextStream out(stdout);

double peakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The processor time of all the process's threads (user and system): on a
// busy machine it grows far less than the wall time.
double processCpuSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The processor time of the calling thread alone: the part of the parse
// that no other core can take (feeding, cutting, joining), which bounds the
// time however many cores there are.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct RunResult
{
    double seconds = 0;
    double cpuSeconds = 0;
    double feedingCpuSeconds = 0;
    qsizetype channels = 0;
    qsizetype programmes = 0;
};

RunResult parseFile(const QString &path, QThreadPool &pool)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString());
    XMLTVDocumentParser::Options options;
    options.gzip = XMLTVService::isGzipAddress(QUrl::fromLocalFile(path));
    options.nowSeconds = double(QDateTime::currentSecsSinceEpoch());
    options.pool = &pool;

    QElapsedTimer timer;
    const double cpuBefore = processCpuSeconds();
    const double feedingBefore = threadCpuSeconds();
    timer.start();
    XMLTVDocumentParser parser(options);
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n <= 0)
            break;
        parser.feed(QByteArrayView(chunk.constData(), n));
    }
    const XMLTVEPGData data(parser.finishTable(), QDateTime::currentDateTimeUtc());
    RunResult result;
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.cpuSeconds = processCpuSeconds() - cpuBefore;
    result.feedingCpuSeconds = threadCpuSeconds() - feedingBefore;
    result.channels = data.channelCount();
    result.programmes = data.programmeCount();
    return result;
}

RunResult fetchThroughService(const QString &path)
{
    XMLTVService::Options options;
    options.cacheDirectory = QString(); // no disk cache
    XMLTVService service(options);
    QElapsedTimer timer;
    timer.start();
    const XMLTVEPGData data = QCoro::waitFor(service.fetch(QUrl::fromLocalFile(path)));
    RunResult result;
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.channels = data.channelCount();
    result.programmes = data.programmeCount();
    return result;
}

void diskRoundTrip(const QString &path, QThreadPool &pool)
{
    XMLTVDocumentParser::Options options;
    options.gzip = XMLTVService::isGzipAddress(QUrl::fromLocalFile(path));
    options.pool = &pool;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString());
    XMLTVDocumentParser parser(options);
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    for (qint64 n; (n = file.read(chunk.data(), chunk.size())) > 0;)
        parser.feed(QByteArrayView(chunk.constData(), n));
    const XMLTVEPGData data(parser.finishTable(), QDateTime::currentDateTimeUtc());

    QTemporaryDir dir;
    const QString cacheFile = dir.filePath(QStringLiteral("guide.json"));
    QElapsedTimer timer;
    timer.start();
    if (!XMLTVDiskCache::write(cacheFile, data))
        throw std::runtime_error("cannot write the cache file");
    const double written = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    const auto read = XMLTVDiskCache::read(cacheFile);
    const double readBack = double(timer.nsecsElapsed()) / 1e9;
    if (!read || read->programmeCount() != data.programmeCount())
        throw std::runtime_error("the cache file did not read back");
    out << QStringLiteral("  cache file: %1 MB written in %2 s, read back in %3 s\n")
               .arg(QFileInfo(cacheFile).size() / (1024 * 1024))
               .arg(written, 0, 'f', 3)
               .arg(readBack, 0, 'f', 3);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

int runBenchmark(const QString &path, int runs, bool service, bool disk)
{
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    const bool gzip = XMLTVService::isGzipAddress(QUrl::fromLocalFile(path));
    constexpr double target = 0.5;
    out << "file: " << path << " (" << QFileInfo(path).size() / (1024 * 1024) << " MB, "
        << (gzip ? "gzip" : "plain") << "), " << pool.maxThreadCount() << " parsing threads\n";
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const RunResult r = parseFile(path, pool);
        times.append(r.seconds);
        out << QStringLiteral("  parse run %1: %2 s (processor time %5 s, of it %6 s on the feeding "
                              "thread), %3 channels, %4 programmes\n")
                   .arg(i + 1)
                   .arg(r.seconds, 0, 'f', 3)
                   .arg(r.channels)
                   .arg(r.programmes)
                   .arg(r.cpuSeconds, 0, 'f', 3)
                   .arg(r.feedingCpuSeconds, 0, 'f', 3);
        out.flush();
    }
    const double parseMedian = median(times);
    if (service) {
        const RunResult r = fetchThroughService(path);
        out << QStringLiteral("  service fetch (file address): %1 s, %2 channels, %3 programmes\n")
                   .arg(r.seconds, 0, 'f', 3)
                   .arg(r.channels)
                   .arg(r.programmes);
    }
    if (disk)
        diskRoundTrip(path, pool);
    const double peak = peakMegabytes();
    constexpr double peakTarget = 250;
    out << QStringLiteral("median parse: %1 s (target <= %2 s); peak resident: %3 MB (target <= %4 MB)\n")
               .arg(parseMedian, 0, 'f', 3)
               .arg(target, 0, 'f', 1)
               .arg(peak, 0, 'f', 0)
               .arg(peakTarget, 0, 'f', 0);
    if (parseMedian > target)
        out << "MISSED: time\n";
    if (peak > peakTarget)
        out << "MISSED: memory\n";
    out.flush();
    return (parseMedian <= target && peak <= peakTarget) ? 0 : 1;
}

int runSmoke()
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("guide.xml"));
    const QString gzip = dir.filePath(QStringLiteral("guide.xml.gz"));
    // Programmes of today on: the service drops what ended before its
    // retention window, which a guide of a fixed past date would be.
    BenchGenerator::writeXmltv(plain, 40, 2, false, 6, QDate::currentDate());
    BenchGenerator::writeXmltv(gzip, 40, 2, true, 6, QDate::currentDate());
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    const RunResult a = parseFile(plain, pool);
    const RunResult b = parseFile(gzip, pool);
    const RunResult c = fetchThroughService(gzip);
    out << QStringLiteral("smoke: plain %1 programmes in %2 s, gzip %3 in %4 s, service %5\n")
               .arg(a.programmes)
               .arg(a.seconds, 0, 'f', 3)
               .arg(b.programmes)
               .arg(b.seconds, 0, 'f', 3)
               .arg(c.programmes);
    const bool ok = a.channels == 40 && a.programmes > 40 * 2 * 10 && b.programmes == a.programmes
        && c.programmes == a.programmes;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.contains(QStringLiteral("--smoke")))
            return runSmoke();
        int runs = 3;
        bool service = false;
        bool disk = false;
        QString path;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
                runs = std::max(0, args[++i].toInt());
            else if (args[i] == QLatin1String("--service"))
                service = true;
            else if (args[i] == QLatin1String("--disk"))
                disk = true;
            else
                path = args[i];
        }
        if (path.isEmpty()) {
            out << "usage: bench_xmltv_parse [--smoke] [--runs N] [--service] [--disk] PATH\n";
            return 2;
        }
        if (!QFileInfo::exists(path)) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            out << "writing a 3,000-channel, 7-day guide to " << path << "\n";
            out.flush();
            BenchGenerator::writeXmltv(
                path, 3000, 7, path.endsWith(QLatin1String(".gz")), 6, QDate::currentDate().addDays(-1));
            out << "written; run again to measure (the writer's memory would count)\n";
            return 0;
        }
        return runBenchmark(path, runs, service, disk);
    } catch (const std::exception &e) {
        out << "failed: " << e.what() << "\n";
        return 1;
    }
}
