// Parse + classify + group a large M3U playlist.
//
//   bench_m3u_parse [--smoke] [--service] [--series-heavy] [--entries N] [PATH]
//
// PATH (default bench-data/m3u_315k.m3u) is written with N entries (default
// 315,000, about 64 MB) when it does not exist. --series-heavy writes (and
// by default reads bench-data/m3u_series_315k.m3u) the other shape of
// playlist: mostly series episodes, long titles and attributes, thousands
// of groups (BenchGenerator::writeSeriesHeavyM3U). The file is read in 64 KiB
// pieces and fed to the streaming parser as a download would feed it; the
// time runs from the first piece to the finished result (channels, films,
// series with seasons and episodes, categories). --service reads the file
// through M3UParserService::parsePlaylist (a file: address on the service's
// network thread) instead.
//
// Targets: at most 0.25 s, and a peak resident size (VmHWM) of at most two
// times the file size. Exits 1 when a target is missed. Channels, films and
// series come out compact; the time and peak of making all their records,
// as a caller that saves every kind does, are printed after the figures.
// --smoke writes a playlist of 2,000 entries into a temporary folder and
// runs once, without the targets.
#include "bench/generator/BenchGenerator.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/M3UStreamParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <qcoro/qcorotask.h>

#include <ctime>
#include <exception>
#include <sys/resource.h>
#include <variant>

namespace {

// The peak resident size allowed, in multiples of the file's size.
constexpr double kPeakTarget = 2.0;

qint64 statusValueKiB(const QByteArray &file, const QByteArray &key)
{
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The processor time of all the process's threads (user and system).
double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The page faults of the process so far: each first touch of a page of
// new memory is one (on some machines they cost more than the parsing).
qint64 processPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_minflt) + qint64(usage.ru_majflt);
}

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// What the result itself occupies: the records' own sizes plus every text
// block once (a heap block: 16 bytes of header, the UTF-16 texts it holds
// and their terminators, rounded as the allocator does; texts made together
// may share one block).
struct Footprint
{
    QSet<const void *> seen;
    qint64 bytes = 0;

    void text(const QString &s)
    {
        const QString::DataPointer &d = s.data_ptr();
        if (!d.d || seen.contains(d.d))
            return;
        seen.insert(d.d);
        bytes += qMax<qint64>(32, (16 + 2 * (d.constAllocatedCapacity() + 1) + 8 + 15) / 16 * 16);
    }
    void text(const std::optional<QString> &s)
    {
        if (s)
            text(*s);
    }
};

// Channels, films and series (kept compact by the parse) count what their
// stores report: texts, entries and the shared texts.
qint64 resultBytes(const M3UPlaylistData &data)
{
    Footprint f;
    for (const M3UCompactRecords *compact : { data.channels.compact(), data.movies.compact() }) {
        if (compact)
            f.bytes += compact->bytes();
    }
    if (const M3USeriesRecords *compact = data.series.compact()) {
        f.bytes += compact->bytes();
        return f.bytes;
    }
    const QList<Series> series = data.series;
    f.bytes += series.capacity() * qint64(sizeof(Series));
    for (const Series &series : series) {
        f.text(series.id);
        f.text(series.name);
        f.text(series.cover);
        f.bytes += series.seasons->capacity() * qint64(sizeof(Season)) + 32;
        for (const Season &season : *series.seasons) {
            f.text(season.id);
            f.text(season.name);
            f.bytes += season.episodes->capacity() * qint64(sizeof(Episode)) + 32;
            for (const Episode &e : *season.episodes) {
                for (const QString *s : { &e.id, &e.title, &e.containerExtension })
                    f.text(*s);
                f.text(e.cover);
                f.text(e.streamURL);
            }
        }
    }
    return f.bytes;
}

// The seasons and episodes of the parsed series.
std::pair<qsizetype, qsizetype> seasonsAndEpisodes(const M3UPlaylistData &data)
{
    qsizetype seasons = 0;
    qsizetype episodes = 0;
    if (const M3USeriesRecords *compact = data.series.compact()) {
        for (qsizetype i = 0; i < compact->size(); ++i) {
            seasons += qsizetype(compact->show(i).seasons.size());
            episodes += qsizetype(compact->show(i).lines.size());
        }
        return { seasons, episodes };
    }
    for (const Series &series : data.series) {
        for (const Season &season : *series.seasons) {
            ++seasons;
            episodes += season.episodes->size();
        }
    }
    return { seasons, episodes };
}

// The processor time of the calling thread alone.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Phases
{
    double feedingCpuSeconds = 0; // the feeding thread's own work (splitting lines)
    double afterLastByteSeconds = 0; // joining the runs, series and categories
};

M3UPlaylistData parseFile(const QString &path, Phases &phases)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString());
    const double feedingBefore = threadCpuSeconds();
    M3UStreamParser parser;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n <= 0)
            break;
        parser.feed(QByteArrayView(chunk.constData(), n));
    }
    phases.feedingCpuSeconds = threadCpuSeconds() - feedingBefore;
    QElapsedTimer tail;
    tail.start();
    M3UStreamParser::Outcome outcome = parser.finishAndWait();
    phases.afterLastByteSeconds = double(tail.nsecsElapsed()) / 1e9;
    return std::move(outcome.data);
}

QCoro::Task<std::variant<M3UPlaylistData, std::exception_ptr>> viaService(QString path)
{
    std::exception_ptr error;
    try {
        QCoro::Task<M3UPlaylistData> task
            = M3UParserService::shared().parsePlaylist(QUrl::fromLocalFile(path));
        M3UPlaylistData data = co_await task;
        co_return data;
    } catch (...) {
        error = std::current_exception();
    }
    co_return error;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool smoke = args.removeAll(QStringLiteral("--smoke")) > 0;
    const bool service = args.removeAll(QStringLiteral("--service")) > 0;
    const bool seriesHeavy = args.removeAll(QStringLiteral("--series-heavy")) > 0;
    int entries = smoke ? 2000 : 315000;
    if (const qsizetype at = args.indexOf(QStringLiteral("--entries")); at >= 0 && at + 1 < args.size()) {
        entries = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    QTextStream out(stdout);

    QTemporaryDir temporary;
    QString path = args.value(0);
    if (smoke)
        path = temporary.filePath(QStringLiteral("smoke.m3u"));
    else if (path.isEmpty())
        path = seriesHeavy ? QStringLiteral("bench-data/m3u_series_315k.m3u")
                           : QStringLiteral("bench-data/m3u_315k.m3u");
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        out << "writing " << entries << " entries to " << path << "\n";
        out.flush();
        if (seriesHeavy)
            BenchGenerator::writeSeriesHeavyM3U(path, entries);
        else
            BenchGenerator::writeM3U(path, entries);
        if (!smoke) {
            out << "written; run again to measure (the writer's memory would count)\n";
            return 0;
        }
    }
    const qint64 fileSize = QFileInfo(path).size();

    QElapsedTimer timer;
    const double cpuBefore = processCpuSeconds();
    const qint64 faultsBefore = processPageFaults();
    timer.start();
    M3UPlaylistData data;
    Phases phases;
    if (service) {
        auto outcome = QCoro::waitFor(viaService(path));
        if (auto *error = std::get_if<std::exception_ptr>(&outcome)) {
            try {
                std::rethrow_exception(*error);
            } catch (const std::exception &e) {
                out << "failed: " << e.what() << "\n";
                return 1;
            }
        }
        data = std::move(std::get<M3UPlaylistData>(outcome));
    } else {
        data = parseFile(path, phases);
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpuSeconds = processCpuSeconds() - cpuBefore;
    const qint64 faults = processPageFaults() - faultsBefore;
    const qint64 peakKiB = peakResidentKiB();
    const qint64 hugeKiB = statusValueKiB("/proc/self/smaps_rollup", "AnonHugePages:");
    const qint64 residentKiB = statusValueKiB("/proc/self/status", "VmRSS:");

    const auto [seasons, episodes] = seasonsAndEpisodes(data);
    const double mb = double(fileSize) / 1e6;
    const qint64 ownBytes = resultBytes(data);
    out << "file: " << path << " (" << QString::number(mb, 'f', 1) << " MB)\n"
        << "channels " << data.channels.size() << ", films " << data.movies.size() << ", series "
        << data.series.size() << " (" << seasons << " seasons, " << episodes << " episodes), categories "
        << data.channelCategories.size() << "/" << data.movieCategories.size() << "/"
        << data.seriesCategories.size() << "\n"
        << (service ? "service parse: " : "stream parse: ") << QString::number(seconds, 'f', 3) << " s ("
        << QString::number(mb / seconds, 'f', 0) << " MB/s), target 0.250 s; processor time "
        << QString::number(cpuSeconds, 'f', 3) << " s on " << QThread::idealThreadCount() << " cores, "
        << faults << " page faults\n";
    if (!service) {
        out << "  of it: feeding thread " << QString::number(phases.feedingCpuSeconds, 'f', 3)
            << " s of processor time; after the last byte (joining runs, series, categories) "
            << QString::number(phases.afterLastByteSeconds, 'f', 3) << " s\n";
    }
    out << "peak resident: " << QString::number(double(peakKiB) / 1024.0, 'f', 1)
        << " MiB = " << QString::number(double(peakKiB) * 1024.0 / double(fileSize), 'f', 2)
        << " x file size, target " << QString::number(kPeakTarget, 'f', 2) << " x (huge pages "
        << hugeKiB / 1024 << " MiB)\n"
        << "resident after the parse: " << QString::number(double(residentKiB) / 1024.0, 'f', 1) << " MiB\n"
        << "the result itself: " << QString::number(double(ownBytes) / 1048576.0, 'f', 1)
        << " MiB = " << QString::number(double(ownBytes) / double(fileSize), 'f', 2) << " x file size\n";
    {
        // For the record (no target): what a caller that takes every
        // channel, film and series as records (a full save) adds after the
        // parse.
        QElapsedTimer making;
        making.start();
        const double cpuBeforeMaking = processCpuSeconds();
        const QList<Channel> channels = data.channels;
        const QList<Movie> movies = data.movies;
        const double filmsSeconds = double(making.nsecsElapsed()) / 1e9;
        const double filmsCpuSeconds = processCpuSeconds() - cpuBeforeMaking;
        const QList<Series> series = data.series;
        const double madeSeconds = double(making.nsecsElapsed()) / 1e9;
        const double madeCpuSeconds = processCpuSeconds() - cpuBeforeMaking;
        out << "records made from it (" << channels.size() + movies.size() << " channels and films, "
            << series.size() << " series): " << QString::number(madeSeconds, 'f', 3) << " s (processor time "
            << QString::number(madeCpuSeconds, 'f', 3) << " s; the series "
            << QString::number(madeSeconds - filmsSeconds, 'f', 3) << " s, processor time "
            << QString::number(madeCpuSeconds - filmsCpuSeconds, 'f', 3) << " s), peak resident then "
            << QString::number(double(peakResidentKiB()) * 1024.0 / double(fileSize), 'f', 2)
            << " x file size\n";
    }

    if (data.channels.isEmpty() || data.movies.isEmpty() || data.series.isEmpty()) {
        out << "FAILED: a kind is missing\n";
        return 1;
    }
    if (smoke)
        return 0;
    bool ok = true;
    if (seconds > 0.25) {
        out << "MISSED: time\n";
        ok = false;
    }
    if (double(peakKiB) * 1024.0 > kPeakTarget * double(fileSize)) {
        out << "MISSED: memory\n";
        ok = false;
    }
    return ok ? 0 : 1;
}
