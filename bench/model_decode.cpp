// Decoding speed of the catalogue records and of programme times.
//
//   bench_model_decode [--smoke] [--movies N] [--epg N] [--movies-file PATH]
//
// Without arguments: 150,000 generated films (JSON array parsed, decoded,
// encoded) and 500,000 programme entries (start and end texts read in the
// current time zone). --movies-file decodes a JSON array of films from disk
// instead of generated ones. --smoke runs once on a small input.

#include "shared/model/EPGItem.h"
#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/Movie.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>

namespace {

// One stdout stream is shared by both measurements, and each of them flushes it after printing its
// report.
QTextStream out(stdout);

QByteArray generateMovies(qsizetype count)
{
    // The fixed seed makes every run generate the same ratings and added values, so timings from
    // different runs decode identical data.
    QRandomGenerator random(42);
    const QStringList genres { QStringLiteral("Drama"), QStringLiteral("Komedi"), QStringLiteral("Aksiyon"),
        QStringLiteral("Belgesel"), QStringLiteral("Bilim Kurgu") };
    QJsonArray array;
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 streamId = 100000 + i;
        Movie movie;
        movie.id = QString::number(streamId);
        movie.num = i + 1;
        // The year cycles through 1980 to 2024: for i = 46 it is 1980 + 46 % 45 = 1981.
        movie.name = QStringLiteral("Film %1 (%2) [TR]").arg(i).arg(1980 + i % 45);
        movie.streamType = QStringLiteral("movie");
        movie.streamId = streamId;
        movie.streamIcon = QStringLiteral("http://img.example.com/posters/%1.jpg").arg(streamId);
        movie.rating = QString::number(random.bounded(100) / 10.0, 'f', 1);
        movie.rating5based = random.bounded(50) / 10.0;
        movie.added = QString::number(1600000000 + random.bounded(100000000));
        movie.categoryId = QString::number(10 + i % 60);
        movie.categoryIds = QList<qint64> { 10 + i % 60 };
        movie.containerExtension = (i % 3) ? QStringLiteral("mkv") : QStringLiteral("mp4");
        // Only odd-numbered films get the descriptive fields, so the array mixes short and long
        // records half and half.
        if (i % 2) {
            movie.plot = QStringLiteral("Uzun bir özet metni; film %1 hakkında birkaç cümle.").arg(i);
            movie.cast = QStringLiteral("Oyuncu A, Oyuncu B, Oyuncu C");
            movie.director = QStringLiteral("Yönetmen %1").arg(i % 500);
            movie.genre = genres.at(i % genres.size());
            movie.releaseDate = QStringLiteral("%1-05-01").arg(1980 + i % 45);
            movie.duration = QStringLiteral("01:4%1:00").arg(i % 10);
            movie.backdropPath
                = QStringList { QStringLiteral("http://img.example.com/b/%1.jpg").arg(streamId) };
            movie.tmdbId = 500 + i;
        }
        array.append(movie.toJson());
    }
    // Compact output keeps whitespace out of the bytes the parse step has to read.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<QPair<QString, QString>> generateProgrammeTimes(qsizetype count)
{
    // Half-hour programmes over two weeks for many channels, as a guide has.
    QList<QPair<QString, QString>> pairs;
    pairs.reserve(count);
    const QDateTime first(QDate(2024, 3, 25), QTime(0, 0), Qt::UTC); // spans a clock change in Europe
    // There are 14 days of 48 half-hour slots, which makes 672 slots per channel. Index i wraps at
    // 672, so entry 672 starts again at the first time and represents the next channel.
    const qsizetype perChannel = 14 * 48;
    for (qsizetype i = 0; i < count; ++i) {
        const QDateTime start = first.addSecs((i % perChannel) * 1800);
        const QDateTime end = start.addSecs(1800);
        pairs.append({ start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    }
    return pairs;
}

double msSince(const QElapsedTimer &timer)
{
    // Nanoseconds divided by 1e6 give milliseconds with a fraction, which the reports print to one
    // decimal.
    return timer.nsecsElapsed() / 1e6;
}

int runMovies(const QByteArray &bytes, int rounds)
{
    // Each best starts huge so that the first round's time always replaces it; only the fastest of
    // the rounds is reported.
    double parseBest = 1e300, decodeBest = 1e300, encodeBest = 1e300;
    qsizetype count = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Parsing, decoding and encoding are timed separately, and each step feeds the next. A
        // ZumliError thrown here ends in main's catch with status 1.
        const QJsonArray array = JsonReader::documentArray(bytes);
        parseBest = qMin(parseBest, msSince(timer));

        timer.restart();
        const QList<Movie> movies = JsonReader::decodeArray<Movie>(array);
        decodeBest = qMin(decodeBest, msSince(timer));
        // The count is taken from the decoded list, so for a file given with --movies-file it
        // reflects what actually decoded.
        count = movies.size();

        timer.restart();
        const QByteArray written
            = QJsonDocument(JsonWriter::encodeArray(movies)).toJson(QJsonDocument::Compact);
        encodeBest = qMin(encodeBest, msSince(timer));
        // Testing the written bytes keeps the encode result in use. Empty output returns 1 before
        // anything is printed.
        if (written.isEmpty())
            return 1;
    }
    out << "films: " << count << " records, " << bytes.size() / 1024 << " KiB of JSON (best of " << rounds
        << ")\n";
    out << "  parse JSON text      " << QString::number(parseBest, 'f', 1) << " ms\n";
    // Here decodeBest is in ms, so multiplying by 1e6 gives ns per film: 300 ms over 150,000 films
    // gives 2000 ns. qMax keeps an empty array from dividing by zero.
    out << "  decode records       " << QString::number(decodeBest, 'f', 1) << " ms ("
        << QString::number(decodeBest * 1e6 / qMax<qsizetype>(count, 1), 'f', 0) << " ns per film)\n";
    out << "  parse + decode       " << QString::number(parseBest + decodeBest, 'f', 1) << " ms\n";
    out << "  encode + write text  " << QString::number(encodeBest, 'f', 1) << " ms\n";
    out.flush();
    return 0;
}

int runProgrammes(qsizetype count, int rounds)
{
    const auto pairs = generateProgrammeTimes(count);
    double best = 1e300;
    double checksum = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        double sum = 0;
        // Only the start and end texts are filled in, so the time measured is mostly the reading
        // of those two times.
        for (const auto &[start, end] : pairs) {
            const EPGItem item(QString(), QString(), start, end, std::nullopt, QString(), QString(),
                std::nullopt, std::nullopt);
            // Summing the durations uses each entry's result, and the total is printed as a check
            // figure.
            sum += item.duration();
        }
        best = qMin(best, msSince(timer));
        checksum = sum;
    }

    // A general date parser on a sample, for comparison and as a check.
    const qsizetype sample = qMin<qsizetype>(pairs.size(), 20000);
    qsizetype mismatches = 0;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype i = 0; i < sample; ++i) {
        // With no zone given, QDateTime::fromString reads the text as local time, the same zone
        // the entries use.
        const QDateTime general
            = QDateTime::fromString(pairs.at(i).first, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Each disagreement between the two parsers is counted here and makes this measurement
        // return 1.
        if (general.toSecsSinceEpoch() != qint64(EPGItem::wallClockTimestamp(pairs.at(i).first)))
            ++mismatches;
    }
    // This time also includes the wallClockTimestamp call in the check, so the per-text figure
    // covers both parsers.
    const double generalMs = msSince(timer);

    out << "programme entries: " << pairs.size() << " (start and end each), zone "
        << QTimeZone::systemTimeZoneId() << " (best of " << rounds << ")\n";
    out << "  make entries         " << QString::number(best, 'f', 1) << " ms ("
        << QString::number(best * 1e6 / qMax<qsizetype>(pairs.size(), 1), 'f', 0) << " ns per entry)\n";
    out << "  general parser, " << sample
        << " texts with check: " << QString::number(generalMs * 1e6 / qMax<qsizetype>(sample, 1), 'f', 0)
        << " ns per text, " << mismatches << " disagreements\n";
    out << "  (total duration " << QString::number(checksum, 'f', 0) << " s)\n";
    out.flush();
    return mismatches == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Dropping the first argument removes the program name.
    const QStringList args = app.arguments().mid(1);
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    // The smoke flag only changes the defaults; --movies or --epg given alongside it still
    // overrides them.
    qsizetype movieCount = smoke ? 500 : 150000;
    qsizetype epgCount = smoke ? 2000 : 500000;
    QString moviesFile;
    // Stopping one short of the end means a flag given last, with no value after it, is ignored. A
    // value that is not a number reads as 0.
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) == QStringLiteral("--movies"))
            movieCount = args.at(i + 1).toLongLong();
        else if (args.at(i) == QStringLiteral("--epg"))
            epgCount = args.at(i + 1).toLongLong();
        else if (args.at(i) == QStringLiteral("--movies-file"))
            moviesFile = args.at(i + 1);
    }
    const int rounds = smoke ? 1 : 3;

    QByteArray movieBytes;
    // A file takes the place of generated films, and --movies is then ignored.
    if (!moviesFile.isEmpty()) {
        QFile file(moviesFile);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(moviesFile));
            // Exit status 2 separates an unreadable file from a failed measurement, which returns
            // 1.
            return 2;
        }
        movieBytes = file.readAll();
    } else {
        movieBytes = generateMovies(movieCount);
    }

    try {
        int status = runMovies(movieBytes, rounds);
        // The bitwise OR runs both measurements and fails the run if either one returns 1.
        status |= runProgrammes(epgCount, rounds);
        return status;
    } catch (const ZumliError &error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
}
