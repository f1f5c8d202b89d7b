// Writes the large catalogues that the benchmarks read.
//
//   zumli_generate [--out DIR] [--scale FACTOR]
//
// Files (sizes at scale 1): playlist.m3u (300,000 entries),
// live_streams.json (45,000), vod_streams.json (150,000), series.json
// (20,000), live_categories.json, vod_categories.json,
// series_categories.json, xmltv.xml and xmltv.xml.gz (3,000 channels x 7
// days, about 500,000 programmes).
#include "bench/generator/BenchGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

// Parses --out (default bench-data) and --scale (default 1), creates the output folder and writes
// the whole catalogue through BenchGenerator::writeCatalogue with sizes from
// CatalogueSizes::atScale and the default first guide day. It exits with 2 when the scale is not a
// number or is zero or negative (so --scale 0 and --scale abc both fail), with 1 when the folder
// cannot be made or a writer throws, and with 0 otherwise. The callback prints each path
// left-aligned in 40 columns, its size in MB to one decimal (94371840 bytes gives 90.0) and the
// milliseconds, flushing so progress shows while later files are written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes large provider catalogues for the benchmarks."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"),
        QStringLiteral("Output folder (default: bench-data)."), QStringLiteral("dir"),
        QStringLiteral("bench-data"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
        QStringLiteral("Multiplies every size (default 1; 0.01 for a quick check)."),
        QStringLiteral("factor"), QStringLiteral("1"));
    parser.addOption(outOption);
    parser.addOption(scaleOption);
    parser.process(app);

    bool ok = false;
    const double scale = parser.value(scaleOption).toDouble(&ok);
    if (!ok || scale <= 0) {
        QTextStream(stderr) << "zumli_generate: --scale needs a positive number\n";
        return 2;
    }
    const QDir dir(parser.value(outOption));
    if (!QDir().mkpath(dir.path())) {
        QTextStream(stderr) << "zumli_generate: cannot create " << dir.path() << '\n';
        return 1;
    }

    QTextStream out(stdout);
    try {
        BenchGenerator::writeCatalogue(dir.path(), BenchGenerator::CatalogueSizes::atScale(scale), QDate(),
            [&out](const QString &path, qint64 ms) {
                out << QStringLiteral("%1  %2 MB  %3 ms\n")
                           .arg(path, -40)
                           .arg(QFileInfo(path).size() / 1048576.0, 0, 'f', 1)
                           .arg(ms);
                out.flush();
            });
    } catch (const std::exception &e) {
        QTextStream(stderr) << "zumli_generate: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
