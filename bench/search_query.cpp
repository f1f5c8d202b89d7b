// Speed of the search screen's search over a large catalogue: from the
// pause in typing running out to the result published on the main thread,
// measured through the screen's controller (the pause is set to 0 so the
// timer fires on the next turn of the event loop; the query runs on the
// thread pool and is applied back on the main thread).
//
//   bench_search_query [--smoke] [--reps N]
//
// Catalogue: 45,000 channels, 150,000 films, 20,000 series (generated, as
// the panels send them), written into the index databases before timing.
// Texts: one, two and three letters and whole words taken from titles and
// channel names across the catalogue, in the scope "all" (8 films, 8
// series, 12 channels and the three counts) and in each single scope.
// --smoke runs once over 1,000 of each.
// Target: median at most 30 ms for the short texts and for the words.

#include "EventWaits.h"
#include "app/screens/search/MacSearchController.h"
#include "bench/EventTimingApplication.h"
#include "bench/ZapBench.h"
#include "bench/generator/BenchGenerator.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/providers/XtreamAPIService.h"

#include <QDir>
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
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double percentile90(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, values.size() * 9 / 10));
}

// Words of the names of every `step`-th record, lower-cased, at least
// four letters long.
template<typename T> QStringList wordsOf(const QList<T> &items, int wanted)
{
    QStringList words;
    const qsizetype step = std::max<qsizetype>(1, items.size() / (wanted * 3));
    for (qsizetype i = step / 2; i < items.size() && words.size() < wanted; i += step) {
        for (const QString &part : items.at(i).name.split(u' ', Qt::SkipEmptyParts)) {
            const QString word = part.toLower();
            if (word.size() >= 4 && word.front().isLetter() && !words.contains(word)) {
                words.append(word);
                break;
            }
        }
    }
    return words;
}

struct Group
{
    const char *name;
    QStringList texts;
    QList<double> ms;
};

} // namespace

int main(int argc, char **argv)
{
    EventTimingApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    const qsizetype repsAt = args.indexOf(QStringLiteral("--reps"));
    const int reps = smoke ? 1 : (repsAt >= 0 && repsAt + 1 < args.size() ? args.at(repsAt + 1).toInt() : 3);
    const int channelTotal = smoke ? 1000 : 45000;
    const int filmTotal = smoke ? 1000 : 150000;
    const int seriesTotal = smoke ? 1000 : 20000;

    QTemporaryDir dir;
    out << "generating and indexing " << channelTotal << " channels, " << filmTotal << " films, "
        << seriesTotal << " series..." << Qt::endl;
    const QString raw = dir.filePath(QStringLiteral("raw.json"));
    BenchGenerator::writeLiveStreams(raw, channelTotal);
    const QList<Channel> channels = XtreamDecoding::liveStreams(readFile(raw), true);
    BenchGenerator::writeVodStreams(raw, filmTotal);
    const QList<Movie> films = XtreamDecoding::movies(readFile(raw), true);
    BenchGenerator::writeSeries(raw, seriesTotal);
    const QList<Series> series = XtreamDecoding::series(readFile(raw), true);
    const MacSearchQuery::IndexPaths paths { dir.filePath(QStringLiteral("movie_index.sqlite")),
        dir.filePath(QStringLiteral("series_index.sqlite")),
        dir.filePath(QStringLiteral("channel_index.sqlite")) };
    MovieIndexStore(*paths.movies).replaceAll(films);
    SeriesIndexStore(*paths.series).replaceAll(series);
    ChannelIndexStore(*paths.channels).replaceAll(channels);

    // Short texts: the first letters of words found across the three kinds.
    QStringList words
        = wordsOf(films, smoke ? 4 : 12) + wordsOf(series, smoke ? 2 : 6) + wordsOf(channels, smoke ? 2 : 6);
    words.removeDuplicates();
    if (words.isEmpty())
        qFatal("no words in the generated catalogue");
    Group groups[] = { { "1 letter", {}, {} }, { "2 letters", {}, {} }, { "3 letters", {}, {} },
        { "whole words", {}, {} } };
    for (const QString &word : std::as_const(words)) {
        for (int length = 1; length <= 3; ++length) {
            if (!groups[length - 1].texts.contains(word.left(length)))
                groups[length - 1].texts.append(word.left(length));
        }
        groups[3].texts.append(word);
    }

    MacSearchController::Dependencies deps;
    deps.indexPaths = [paths] { return paths; };
    deps.pauseMs = 0; // the pause runs out on the next turn of the event loop
    MacSearchController controller(std::move(deps));
    int applied = 0;
    QObject::connect(&controller, &MacSearchController::resultChanged, &controller, [&] { ++applied; });

    // One search: from the text (the pause fires at once) to the result
    // applied on the main thread.
    auto search = [&](const QString &text) {
        const int before = applied;
        QElapsedTimer timer;
        timer.start();
        controller.setQuery(text);
        if (!BenchEvents::waitUntil([&] { return applied != before; }, 30000))
            qFatal("no result within 30 s for %s", qPrintable(text));
        return timer.nsecsElapsed() / 1e6;
    };

    // Warm up: the first reads open the databases and fill the page cache.
    controller.appear();
    for (const Group &group : groups)
        search(group.texts.front() + QStringLiteral(" "));

    const QStringList scopes { QStringLiteral("all"), QStringLiteral("movies"), QStringLiteral("series"),
        QStringLiteral("channels") };
    QList<double> perScope[4];
    ZapBench::StallMeter stalls;
    app.reset();
    for (int rep = 0; rep < reps; ++rep) {
        for (qsizetype s = 0; s < scopes.size(); ++s) {
            controller.selectScope(scopes.at(s));
            for (Group &group : groups) {
                for (const QString &text : std::as_const(group.texts)) {
                    // A different text each time, so every search is a new one.
                    controller.setQuery(QString());
                    const double ms = search(text);
                    if (s == 0)
                        group.ms.append(ms);
                    perScope[s].append(ms);
                }
            }
        }
        controller.setQuery(QString());
    }
    const qint64 stall = stalls.longestMs();

    bool ok = true;
    out << "search, scope all (8 films, 8 series, 12 channels and the counts), pause ran out -> result "
           "applied:"
        << Qt::endl;
    for (const Group &group : groups) {
        const double m = median(group.ms);
        out << "  " << group.name << ": median " << m << " ms, 90th percentile " << percentile90(group.ms)
            << " ms (target 30)  [" << group.ms.size() << " searches, e.g. \"" << group.texts.front() << "\"]"
            << Qt::endl;
        ok = ok && m <= 30;
    }
    for (qsizetype s = 1; s < scopes.size(); ++s) {
        out << "  scope " << scopes.at(s) << " (36/36/48 and the count), every text: median "
            << median(perScope[s]) << " ms" << Qt::endl;
    }
    out << "longest main-thread stall: " << stall << " ms; longest main-thread event " << app.longestEventMs()
        << " ms of CPU time" << Qt::endl;
    if (smoke)
        return groups[0].ms.isEmpty() ? 1 : 0;
    return ok ? 0 : 1;
}
