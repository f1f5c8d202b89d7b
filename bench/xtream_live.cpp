// Speed of the live-stream answer: bytes of "get_live_streams" to Channel
// records (JSON reading, provider clean-up, lenient decoding, conversion),
// exactly as the Xtream client's decoding step does it.
//
//   bench_xtream_live [--smoke] [PATH]
//
// PATH: a "get_live_streams" answer on disk. Without it, 45,000 generated
// live streams. --smoke runs once on 1,000 generated streams.
// Target: 45,000 streams in 0.15 s or less (best of the runs).

#include "bench/generator/BenchGenerator.h"
#include "shared/providers/XtreamAPIService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    QString path;
    for (const QString &a : args) {
        if (!a.startsWith(QLatin1String("--")))
            path = a;
    }

    QTemporaryDir dir;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("live_streams.json"));
        BenchGenerator::writeLiveStreams(path, smoke ? 1000 : 45000);
    }
    const QByteArray bytes = readFile(path);

    const int runs = smoke ? 1 : 7;
    QList<double> seconds;
    qsizetype count = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<Channel> channels = XtreamDecoding::liveStreams(bytes, true);
        seconds.append(timer.nsecsElapsed() / 1e9);
        count = channels.size();
    }
    std::sort(seconds.begin(), seconds.end());
    const double best = seconds.first();
    const double median = seconds.at(seconds.size() / 2);
    out << "live streams: " << count << " channels from " << bytes.size() / 1e6 << " MB" << Qt::endl;
    out << "  decode + clean-up + convert: best " << best << " s, median " << median
        << " s (target 0.15 s for 45,000)" << Qt::endl;
    if (smoke)
        return count == 1000 ? 0 : 1;
    const double scaled = best * 45000.0 / qMax<qsizetype>(count, 1);
    return scaled <= 0.15 ? 0 : 1;
}
