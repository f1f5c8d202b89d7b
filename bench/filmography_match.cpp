// Speed of matching a person's acting credits against the playlist's film
// and series index databases (the person page's filmography).
//
//   bench_filmography_match [--smoke] [--movies N] [--series N] [--credits N] [--reps N]
//
// Without arguments: 150,000 films and 20,000 series as the generated
// panel catalogue, and a person with 150 credits (films and series, about
// a third of them titles the playlist holds, the rest unknown to it).
// Prints the median and slowest of --reps runs against the target of
// 100 ms. --smoke builds a small catalogue and runs once.

#include "app/screens/home/FilmographyMatcher.h"
#include "bench/generator/BenchGenerator.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

QJsonArray readArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// "Dark River (2014)" or "TR: Dark River - 2014" gives "2014".
std::optional<QString> yearOf(const QString &name)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d{4})\\)?$")).match(name);
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

int intArgument(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

// A credit named like a catalogue entry ("Dark River (2014)" gives the
// TMDB title "Dark River" and the year 2014), or a title the playlist lacks.
TMDBPersonCredit creditFor(
    const QString &catalogueName, const std::optional<QString> &releaseDate, bool movie)
{
    TMDBPersonCredit credit;
    QString title = catalogueName;
    title.remove(QRegularExpression(QStringLiteral("\\s*\\(\\d{4}\\)$")));
    title.remove(QRegularExpression(QStringLiteral("^TR: ")));
    title.remove(QRegularExpression(QStringLiteral("\\s+-\\s+\\d{4}$")));
    credit.mediaType = movie ? QStringLiteral("movie") : QStringLiteral("tv");
    (movie ? credit.title : credit.name) = title;
    (movie ? credit.releaseDate : credit.firstAirDate) = releaseDate;
    credit.character = QStringLiteral("Someone");
    return credit;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    const int movieCount = intArgument(args, QStringLiteral("--movies"), smoke ? 2000 : 150000);
    const int seriesCount = intArgument(args, QStringLiteral("--series"), smoke ? 400 : 20000);
    const int creditCount = intArgument(args, QStringLiteral("--credits"), 150);
    const int reps = intArgument(args, QStringLiteral("--reps"), smoke ? 1 : 7);

    QTemporaryDir dir;
    const QString movieIndex = dir.filePath(QStringLiteral("movie_index.sqlite"));
    const QString seriesIndex = dir.filePath(QStringLiteral("series_index.sqlite"));
    BenchGenerator::writeVodStreams(dir.filePath(QStringLiteral("vod.json")), movieCount);
    BenchGenerator::writeSeries(dir.filePath(QStringLiteral("series.json")), seriesCount);
    // The panel's names and years, as records of the playlist.
    QList<Movie> movies;
    for (const QJsonValue &value : readArray(dir.filePath(QStringLiteral("vod.json")))) {
        const QJsonObject object = value.toObject();
        Movie movie;
        movie.streamId = object.value(u"stream_id").toVariant().toLongLong();
        movie.id = QString::number(movie.streamId);
        movie.num = movies.size() + 1;
        movie.name = object.value(u"name").toString();
        movie.streamType = QStringLiteral("movie");
        if (const std::optional<QString> year = yearOf(movie.name))
            movie.releaseDate = *year + QStringLiteral("-01-01");
        movies.append(movie);
    }
    QList<Series> series;
    for (const QJsonValue &value : readArray(dir.filePath(QStringLiteral("series.json")))) {
        const QJsonObject object = value.toObject();
        Series show;
        show.streamId = object.value(u"series_id").toVariant().toLongLong();
        show.id = QString::number(show.streamId);
        show.num = series.size() + 1;
        show.name = object.value(u"name").toString();
        const QString released = object.value(u"releaseDate").toString();
        if (!released.isEmpty())
            show.releaseDate = released;
        series.append(show);
    }
    MovieIndexStore(movieIndex).replaceAll(movies);
    SeriesIndexStore(seriesIndex).replaceAll(series);

    // A third of the credits name titles of the playlist, the rest do not.
    QRandomGenerator random(11);
    QList<TMDBPersonCredit> cast;
    for (int i = 0; i < creditCount; ++i) {
        const bool movie = i % 4 != 0;
        if (i % 3 == 0 && !movies.isEmpty() && !series.isEmpty()) {
            if (movie) {
                const Movie &m = movies.at(random.bounded(int(movies.size())));
                cast.append(creditFor(m.name, m.releaseDate, true));
            } else {
                const Series &s = series.at(random.bounded(int(series.size())));
                cast.append(creditFor(s.name, s.releaseDate, false));
            }
        } else {
            cast.append(creditFor(QStringLiteral("Unknown Feature %1").arg(i),
                QStringLiteral("%1-05-01").arg(1970 + i % 50), movie));
        }
    }

    out << "Filmography matching: " << creditCount << " credits against " << movieCount << " films and "
        << seriesCount << " series" << Qt::endl;
    // The first run also warms the indexes' search snapshots, as the
    // person page's first visit does; it is reported on its own.
    QList<double> times;
    qsizetype matched = 0;
    for (int i = 0; i < reps + 1; ++i) {
        QElapsedTimer timer;
        timer.start();
        const FilmographyMatcher::Result result = FilmographyMatcher::match(cast, movieIndex, seriesIndex);
        times.append(timer.nsecsElapsed() / 1e6);
        matched = result.movies.size() + result.series.size();
    }
    const double first = times.takeFirst();
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2);
    const double target = 100;
    out << QStringLiteral("  first run (cold)  %1 ms").arg(first, 8, 'f', 2) << Qt::endl;
    out << QStringLiteral("  match             %1 ms (slowest %2 ms) %3 (target %4 ms), %5 titles matched")
               .arg(median, 8, 'f', 2)
               .arg(times.last(), 8, 'f', 2)
               .arg(median <= target ? QStringLiteral("ok") : QStringLiteral("SLOW"))
               .arg(target)
               .arg(matched)
        << Qt::endl;
    if (matched == 0) {
        out << "  CHECK FAILED: no credit matched" << Qt::endl;
        return 1;
    }
    return smoke || median <= target ? 0 : 1;
}
