// Speed of the film and series list answers: bytes of "get_vod_streams" to
// Movie records and of "get_series" to Series records (JSON reading,
// provider clean-up, lenient decoding, conversion), exactly as the Xtream
// client's decoding steps do it.
//
//   bench_xtream_vod [--smoke] [--films PATH] [--series PATH]
//
// Without paths: 150,000 generated films and 20,000 generated series.
// --smoke runs once on 1,000 of each.
// Targets (best of the runs): 150,000 films in 0.3 s, 20,000 series in 0.15 s.

#include "bench/generator/BenchGenerator.h"
#include "shared/providers/XtreamAPIService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "cannot read " << path << Qt::endl;
        std::exit(2);
    }
    return file.readAll();
}

// Best and median seconds of `runs` runs; `count` gets the records made.
std::pair<double, double> measure(int runs, const std::function<qsizetype()> &work, qsizetype &count)
{
    QList<double> seconds;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        count = work();
        seconds.append(timer.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return { seconds.first(), seconds.at(seconds.size() / 2) };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    auto option = [&](const QString &name) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    QString filmsPath = option(QStringLiteral("--films"));
    QString seriesPath = option(QStringLiteral("--series"));

    QTemporaryDir dir;
    if (filmsPath.isEmpty()) {
        filmsPath = dir.filePath(QStringLiteral("vod_streams.json"));
        BenchGenerator::writeVodStreams(filmsPath, smoke ? 1000 : 150000);
    }
    if (seriesPath.isEmpty()) {
        seriesPath = dir.filePath(QStringLiteral("series.json"));
        BenchGenerator::writeSeries(seriesPath, smoke ? 1000 : 20000);
    }
    const QByteArray films = readFile(filmsPath);
    const QByteArray series = readFile(seriesPath);
    const int runs = smoke ? 1 : 5;

    qsizetype filmCount = 0;
    const auto [filmBest, filmMedian] = measure(
        runs, [&] { return XtreamDecoding::movies(films, true).size(); }, filmCount);
    out << "films: " << filmCount << " from " << films.size() / 1e6 << " MB" << Qt::endl;
    out << "  decode + clean-up + convert: best " << filmBest << " s, median " << filmMedian
        << " s (target 0.3 s for 150,000)" << Qt::endl;

    qsizetype seriesCount = 0;
    const auto [seriesBest, seriesMedian] = measure(
        runs, [&] { return XtreamDecoding::series(series, true).size(); }, seriesCount);
    out << "series: " << seriesCount << " from " << series.size() / 1e6 << " MB" << Qt::endl;
    out << "  decode + clean-up + convert: best " << seriesBest << " s, median " << seriesMedian
        << " s (target 0.15 s for 20,000)" << Qt::endl;

    if (smoke)
        return filmCount == 1000 && seriesCount == 1000 ? 0 : 1;
    const bool filmsOk = filmBest * 150000.0 / qMax<qsizetype>(filmCount, 1) <= 0.3;
    const bool seriesOk = seriesBest * 20000.0 / qMax<qsizetype>(seriesCount, 1) <= 0.15;
    return filmsOk && seriesOk ? 0 : 1;
}
