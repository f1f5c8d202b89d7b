// Speed of the channel, film and series index databases.
//
//   bench_index_stores [--smoke] [--builds-only] [--movies N] [--series N] [--channels N] [--reps N]
//                      [--build-reps N] [--dir PATH]
//
// Without arguments: 150,000 films, 20,000 series and 45,000 channels,
// generated as records. Measures the index build (first build and a rebuild over a
// full index), the first page of each sort (films and series 180, channels
// 240), a search keystroke (count + category counts + page) for a 3-letter
// and a 10-letter term, the category counts, the counts and the title
// lookup. Each figure is the median of --reps runs (and the slowest run).
// --smoke builds a small catalogue and runs everything once. --builds-only
// stops after the index builds (for profiling them); --build-reps sets the
// number of rebuilds (3 by default).

#include "shared/model/TitleNormalization.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;
#include <functional>

namespace {

// Shared by every report line in this file; each line ends with Qt::endl, which flushes the stream
// so progress shows while a long build runs.
QTextStream out(stdout);
// Counts failed checks and, on full-size runs, medians over their target; the end of main turns
// any nonzero count into exit code 1 under --smoke and 2 otherwise, and --builds-only returns 2.
int failures = 0;

// Both fields are in milliseconds, taken from the sorted run times that measure collects.
struct Timing
{
    double median = 0;
    double slowest = 0;
};

// Needs reps of at least one, because the median and the slowest run are read from the sorted list
// of run times. Every run executes the whole body, including any assignment the caller makes
// inside it, so captured results hold the last run's values.
Timing measure(int reps, const std::function<void()> &body)
{
    QList<double> times;
    for (int i = 0; i < reps; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        // nsecsElapsed divided by 1e6 keeps fractions of a millisecond, so 2,500,000 ns is
        // recorded as 2.5 ms.
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The median is the element at index size/2, so with an even count it is the upper of the two
    // middle runs: four runs of 1, 2, 3 and 9 ms give a median of 3 and a slowest of 9.
    return { times.at(times.size() / 2), times.last() };
}

// Prints one aligned line per figure and judges only the median against targetMs; a target of zero
// prints no verdict and never counts as a failure, and checkTarget false prints the verdict
// without counting it.
void report(const QString &what, const Timing &timing, double targetMs, bool checkTarget)
{
    QString verdict;
    if (targetMs > 0)
        verdict = timing.median <= targetMs ? u"ok (target %1 ms)"_s.arg(targetMs)
                                            : u"SLOW (target %1 ms)"_s.arg(targetMs);
    // A field width of -58 left-aligns the label and pads it on the right, and the two times get 8
    // columns with 2 decimals, so the figures line up in a column.
    out << QStringLiteral("  %1 %2 ms (slowest %3 ms) %4")
               .arg(what, -58)
               .arg(timing.median, 8, 'f', 2)
               .arg(timing.slowest, 8, 'f', 2)
               .arg(verdict)
        << Qt::endl;
    // The slowest run is shown but never judged; only the median can fail a target.
    if (checkTarget && targetMs > 0 && timing.median > targetMs)
        ++failures;
}

// Unlike report, a failed check counts even under --smoke, so a smoke run still fails when a page
// or lookup comes back wrong.
void check(bool condition, const QString &what)
{
    if (!condition) {
        out << "  CHECK FAILED: " << what << Qt::endl;
        ++failures;
    }
}

// Catalogues shaped like a provider's lists: film names such as
// "Dark River 2 (2014)" or "TR: Kara Sevda - 2019", series in one to three
// categories, channels such as "TR: Kanal D HD"; ratings, "added" times and
// category ids as panels send them. Deterministic for a given size.
const QStringList &titleWords()
{
    // Built once on first use and then shared by every generator; the list is split on single
    // spaces, and several words carry Turkish or accented letters, so generated names contain
    // non-ASCII characters.
    static const QStringList words = QString::fromUtf8(
        "The Silent Dark Last Broken Golden Hidden Lost Crimson Midnight Eternal Wild Frozen "
        "Burning Secret Iron Distant Sultan's İstanbul Kara Yeşil Çılgın Son Büyük Küçük River "
        "Empire Road Kingdom Promise Garden City Storm Letter Shadow Harbour Winter Mountain "
        "Legacy Heart Ocean Aşk Sokak Yol Gece Şehir Rüya Sevda Dağ Night Day Man Woman Girl Boy "
        "House War Love Story Game Journey Return Rise Fall Blood Fire Ice Star Moon Sun King "
        "Queen Prince Ghost Angel Devil Hunter Soldier Doctor Detective Island Desert Forest Sea "
        "Sky Dream Memory Truth Lie Time Home Family Brother Sister Mother Father Friend Enemy "
        "Stranger Escape Mission Code Zero Edge Line Circle Mirror Door Window Bridge Train Ship "
        "Kardeş Anne Baba Köprü Deniz Orman Yıldız Güneş Ay Kral Kraliçe Hayalet Melek Şeytan "
        "Avcı Asker Doktor Ada Çöl Gökyüzü Hayal Hatıra Gerçek Yalan Zaman Ev Aile Dost Düşman "
        "Yabancı Kaçış Görev Sınır Ayna Kapı Pencere Tren Gemi Élan Café Noël Señor")
                                         .split(u' ');
    return words;
}

// Draws count words uniformly with replacement, so a title can repeat a word, as in "Storm Storm".
QString words(QRandomGenerator &random, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(titleWords().at(random.bounded(int(titleWords().size()))));
    return parts.join(u' ');
}

// The fixed seed 3 makes the films identical for a given count. year is 1960 to 2025, since
// bounded(66) yields 0 to 65, and added is 1,500,000,000 to 1,749,999,999.
QList<Movie> makeMovies(int count)
{
    QRandomGenerator random(3);
    QList<Movie> movies;
    movies.reserve(count);
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.streamId = 100000 + i;
        m.id = QString::number(m.streamId);
        m.num = i + 1;
        const int year = 1960 + random.bounded(66);
        QString title = words(random, 2 + random.bounded(2));
        // One film in four gets a number from 2 to 4 after its title, before the year is added.
        if (random.bounded(4) == 0)
            title += u" %1"_s.arg(2 + random.bounded(3));
        // Seven films in ten take the "Title (year)" form and the rest the "TR: Title - year"
        // form.
        m.name = random.bounded(10) < 7 ? u"%1 (%2)"_s.arg(title).arg(year)
                                        : u"TR: %1 - %2"_s.arg(title).arg(year);
        m.streamType = u"movie"_s;
        m.streamIcon = u"https://image.tmdb.example.org/t/p/w600_and_h900_bestv2/%1.jpg"_s.arg(m.streamId);
        // The rating is drawn before the one-in-ten test, so films without a rating still use up
        // that draw. A draw of 73 gives rating "7.3" and rating5based 3.65.
        const int rating = random.bounded(101);
        if (random.bounded(10) != 0) {
            m.rating = QString::number(rating / 10.0, 'f', 1);
            m.rating5based = rating / 20.0;
        }
        m.added = QString::number(1500000000 + random.bounded(250000000));
        // Each film has exactly one category, from 1001 to 1080, stored both as the string id and
        // as the single-element id list.
        const int category = 1001 + random.bounded(80);
        m.categoryId = QString::number(category);
        m.categoryIds = QList<qint64> { category };
        m.containerExtension = random.bounded(2) ? u"mkv"_s : u"mp4"_s;
        m.releaseDate = u"%1-01-01"_s.arg(year);
        movies.append(m);
    }
    return movies;
}

// The fixed seed 4 makes the series identical for a given count. Every series is rated, its year
// runs from 1990 to 2025, and three in ten names end in " Stories".
QList<Series> makeSeries(int count)
{
    QRandomGenerator random(4);
    QList<Series> series;
    series.reserve(count);
    for (int i = 0; i < count; ++i) {
        Series s;
        s.streamId = i + 1;
        s.id = QString::number(s.streamId);
        s.num = i + 1;
        const int year = 1990 + random.bounded(36);
        const QString name = words(random, 2) + (random.bounded(10) < 3 ? u" Stories"_s : QString());
        s.name = u"%1 (%2)"_s.arg(name).arg(year);
        s.streamType = u"series"_s;
        s.cover = u"https://image.tmdb.example.org/t/p/w600_and_h900_bestv2/s%1.jpg"_s.arg(s.streamId);
        // The plot includes a double-quoted word and an ampersand, so these characters reach the
        // index as stored text.
        s.plot = u"%1 follows a family across %2 seasons. \"Gripping\" & unforgettable."_s.arg(name).arg(
            1 + random.bounded(9));
        s.cast = u"Kemal Sunal, Türkan Şoray, Haluk Bilginer"_s;
        s.director = u"Nuri Bilge Ceylan"_s;
        s.genre = u"Drama, Comedy"_s;
        s.releaseDate = u"%1-05-01"_s.arg(year);
        s.lastModified = QString::number(1500000000 + random.bounded(250000000));
        const int rating = random.bounded(101);
        s.rating = QString::number(rating / 10.0, 'f', 1);
        s.rating5based = rating / 20.0;
        const int category = 2001 + random.bounded(40);
        s.categoryId = QString::number(category);
        QList<qint64> categoryIds { category };
        // Zero to two extra categories are drawn from the same 2001 to 2040 range as the first
        // one, so a series can list the same id twice.
        for (int extra = random.bounded(3); extra > 0; --extra)
            categoryIds.append(2001 + random.bounded(40));
        s.categoryIds = categoryIds;
        s.backdropPath
            = QStringList { u"https://image.tmdb.example.org/t/p/w1280/b%1.jpg"_s.arg(s.streamId) };
        series.append(s);
    }
    return series;
}

// Names follow from the index alone; the generator seeded with 2 only sets the added times and
// categories. For example i = 325 gives country (325/40)%8 = 0 "TR", brand 325%40 = 5 "FOX",
// suffix 325/320+1 = 2 and quality (325*7)%6 = 1 " HD", which makes "TR: FOX 2 HD".
QList<Channel> makeChannels(int count)
{
    const char *const brands[] = { "TRT 1", "Kanal D", "Show TV", "ATV", "Star TV", "FOX", "TV8", "NOW",
        "Halk TV", "Habertürk", "CNN Türk", "NTV", "TRT Spor", "beIN SPORTS 1", "S Sport", "TRT Çocuk",
        "Cartoon Network", "Disney Channel", "National Geographic", "Discovery Channel", "BBC One", "BBC Two",
        "ITV", "Sky News", "Eurosport 1", "HBO", "Cinemax", "AMC", "MTV", "Das Erste", "ZDF", "RTL", "TF1",
        "France 2", "Rai 1", "Antena 3", "Al Jazeera", "Euronews", "DMAX", "TLC" };
    const char *const countries[] = { "TR", "UK", "DE", "FR", "IT", "ES", "US", "AR" };
    const char *const qualities[] = { "", " HD", " FHD", " 4K", " HEVC", " SD" };
    QRandomGenerator random(2);
    QList<Channel> channels;
    channels.reserve(count);
    for (int i = 0; i < count; ++i) {
        Channel c;
        c.streamId = 1 + i;
        c.id = QString::number(*c.streamId);
        c.num = i + 1;
        // Within each block of 320 indices the country and brand pair is unique, and the number
        // suffix differs from block to block, so every generated channel name is distinct.
        c.name = u"%1: %2%3%4"_s.arg(QString::fromLatin1(countries[(i / 40) % 8]),
            QString::fromUtf8(brands[i % 40]), i >= 320 ? u" %1"_s.arg(i / 320 + 1) : QString(),
            QString::fromLatin1(qualities[(i * 7) % 6]));
        c.streamType = u"live"_s;
        c.streamIcon = u"http://logos.example.com/%1.png"_s.arg(i);
        c.epgChannelId = u"ch%1.tv"_s.arg(i);
        c.added = QString::number(1500000000 + random.bounded(250000000));
        // One channel in fifty is left without a category id; the others get one from 1 to 120.
        if (random.bounded(50) != 0)
            c.categoryId = QString::number(1 + random.bounded(120));
        c.tvArchive = 0;
        channels.append(c);
    }
    return channels;
}

// A substring of `length` characters of one of the names, at a word start.
QString searchTerm(const QStringList &names, int length)
{
    // Names are tried in order, and the first acceptable term wins, so the result is a
    // word-initial substring of the first usable name after normalizedIndexName.
    for (const QString &name : names) {
        const QString folded = SQLiteIndexDatabase::normalizedIndexName(name);
        for (qsizetype start = 0; start + length <= folded.size(); ++start) {
            // A start is accepted only at position 0 or just after a space, so a term always
            // begins a word.
            if (start > 0 && folded.at(start - 1) != u' ')
                continue;
            const QString term = folded.mid(start, length);
            // Terms of up to six characters must stay inside one word, while longer terms may
            // cross spaces. For a folded name "dark river", length 3 gives "dar" and length 10
            // gives "dark river".
            if (!term.contains(u' ') || length > 6)
                return term;
        }
    }
    // This is reached when no name is long enough, or when every word-initial slice holds a space,
    // for example with an empty name list.
    return QStringLiteral("abc");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool smoke = args.contains(u"--smoke"_s);
    const bool buildsOnly = args.contains(u"--builds-only"_s);
    // Reads the value after the first occurrence of the flag; when the flag is absent, or is the
    // last argument, the fallback applies.
    auto option = [&](const QString &name, int fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int movieCount = option(u"--movies"_s, smoke ? 3000 : 150000);
    const int seriesCount = option(u"--series"_s, smoke ? 800 : 20000);
    const int channelCount = option(u"--channels"_s, smoke ? 1200 : 45000);
    const int reps = option(u"--reps"_s, smoke ? 1 : 15);
    // Timing targets are judged on full-size runs only.
    const bool checkTargets = !smoke;

    // With --dir the stores write under that path instead, and the files stay after the run. The
    // temporary directory still exists, but it is left unused.
    QTemporaryDir temporary;
    QString directory = temporary.path();
    if (const qsizetype at = args.indexOf(u"--dir"_s); at >= 0 && at + 1 < args.size())
        directory = args.at(at + 1);

    // Any std::exception raised during generation, builds or queries is printed and ends the run
    // with exit code 1, skipping the remaining figures.
    try {
        // The file exists only on Linux; elsewhere the open fails and the machine line is skipped.
        QFile loadFile(u"/proc/loadavg"_s);
        if (loadFile.open(QIODevice::ReadOnly))
            out << "Machine: " << QThread::idealThreadCount() << " cores, load average "
                << loadFile.readAll().trimmed() << Qt::endl;
        out << "Generating " << movieCount << " films, " << seriesCount << " series, " << channelCount
            << " channels..." << Qt::endl;
        // The catalogues are generated before any timer starts, so their cost is outside every
        // figure.
        const QList<Movie> movies = makeMovies(movieCount);
        const QList<Series> series = makeSeries(seriesCount);
        const QList<Channel> channels = makeChannels(channelCount);

        const MovieIndexStore movieStore(directory + u"/cache/movie_index.sqlite"_s);
        const SeriesIndexStore seriesStore(directory + u"/cache/series_index.sqlite"_s);
        const ChannelIndexStore channelStore(directory + u"/cache/channel_index.sqlite"_s);
        const int buildReps = option(u"--build-reps"_s, smoke ? 1 : 3);

        out << "Index build" << Qt::endl;
        // The build's processor time (all threads) beside its wall time:
        // on a loaded machine the wall time says more about the load.
        const auto processorSeconds = [] { return double(std::clock()) / CLOCKS_PER_SEC; };
        const double processorBefore = processorSeconds();
        // Measured once, because only the first replaceAll on a fresh directory starts without an
        // existing index; with a reused --dir this run may also find an index there.
        report(u"films: first build (%1)"_s.arg(movieCount),
            measure(1, [&] { movieStore.replaceAll(movies); }), 400, checkTargets);
        out << "    (" << QString::number(processorSeconds() - processorBefore, 'f', 2)
            << " s of processor time)" << Qt::endl;
        report(u"films: rebuild over a full index"_s,
            measure(buildReps, [&] { movieStore.replaceAll(movies); }), 500, checkTargets);
        // The series and channel rebuilds have no target, so they are reported but can never fail
        // the run.
        report(u"series: rebuild (%1)"_s.arg(seriesCount),
            measure(buildReps, [&] { seriesStore.replaceAll(series); }), 0, false);
        report(u"channels: rebuild (%1)"_s.arg(channelCount),
            measure(buildReps, [&] { channelStore.replaceAll(channels); }), 0, false);
        // Exits before any query runs, with 2 when the film builds missed a target and 0
        // otherwise.
        if (buildsOnly) {
            out << (failures > 0 ? "Builds done, SLOW." : "Builds done.") << Qt::endl;
            return failures > 0 ? 2 : 0;
        }

        // The search terms come from the first 50 film names, so each term occurs in at least one
        // stored film name unless the "abc" fallback was used.
        QStringList movieNames;
        for (qsizetype i = 0; i < std::min<qsizetype>(movies.size(), 50); ++i)
            movieNames.append(movies.at(i).name);
        const QString shortTerm = searchTerm(movieNames, 3);
        const QString longTerm = searchTerm(movieNames, 10);
        // The middle record's category gives a filter that exists in the data; an empty catalogue
        // or a record without a category yields an empty string.
        const QString movieCategory
            = movies.isEmpty() ? QString() : movies.at(movies.size() / 2).categoryId.value_or(QString());
        const QString seriesCategory
            = series.isEmpty() ? QString() : series.at(series.size() / 2).categoryId.value_or(QString());
        const QString channelCategory = channels.isEmpty()
            ? QString()
            : channels.at(channels.size() / 2).categoryId.value_or(QString());
        out << "Search terms: \"" << shortTerm << "\", \"" << longTerm << "\"" << Qt::endl;

        const std::pair<QString, MovieQuerySort> movieSorts[] = {
            { u"recommended"_s, MovieQuerySort::recommended },
            { u"newest"_s, MovieQuerySort::newest },
            { u"ratingDesc"_s, MovieQuerySort::ratingDesc },
            { u"ratingAsc"_s, MovieQuerySort::ratingAsc },
            { u"nameAZ"_s, MovieQuerySort::nameAZ },
        };
        const std::pair<QString, SeriesQuerySort> seriesSorts[] = {
            { u"recommended"_s, SeriesQuerySort::recommended },
            { u"newest"_s, SeriesQuerySort::newest },
            { u"ratingDesc"_s, SeriesQuerySort::ratingDesc },
            { u"ratingAsc"_s, SeriesQuerySort::ratingAsc },
            { u"nameAZ"_s, SeriesQuerySort::nameAZ },
        };
        const std::pair<QString, ChannelQuerySort> channelSorts[] = {
            { u"position"_s, ChannelQuerySort::position },
            { u"nameAscending"_s, ChannelQuerySort::nameAscending },
            { u"nameDescending"_s, ChannelQuerySort::nameDescending },
        };

        out << "First page" << Qt::endl;
        // For each sort, the page is timed over the whole catalogue and then within one category;
        // only the whole-catalogue page is checked for size.
        for (const auto &[name, sort] : movieSorts) {
            QList<Movie> page;
            report(u"films %1, 180"_s.arg(name),
                measure(reps, [&] { page = movieStore.fetchPage(std::nullopt, QString(), sort, 180, 0); }), 5,
                checkTargets);
            // page holds the result of the last rep. A full page is 180 rows, or the whole
            // catalogue when it is smaller; the smoke run's 3000 films expect 180.
            check(page.size() == std::min(180, movieCount), u"films page is full"_s);
            report(u"films %1, 180, one category"_s.arg(name),
                measure(reps, [&] { movieStore.fetchPage(movieCategory, QString(), sort, 180, 0); }), 5,
                checkTargets);
        }
        for (const auto &[name, sort] : seriesSorts) {
            QList<Series> page;
            report(u"series %1, 180"_s.arg(name),
                measure(reps, [&] { page = seriesStore.fetchPage(std::nullopt, QString(), sort, 180, 0); }),
                5, checkTargets);
            check(page.size() == std::min(180, seriesCount), u"series page is full"_s);
            report(u"series %1, 180, one category"_s.arg(name),
                measure(reps, [&] { seriesStore.fetchPage(seriesCategory, QString(), sort, 180, 0); }), 5,
                checkTargets);
        }
        for (const auto &[name, sort] : channelSorts) {
            QList<Channel> page;
            report(u"channels %1, 240"_s.arg(name),
                measure(reps, [&] { page = channelStore.fetchPage(std::nullopt, QString(), sort, 240, 0); }),
                5, checkTargets);
            check(page.size() == std::min(240, channelCount), u"channels page is full"_s);
            report(u"channels %1, 240, one category"_s.arg(name),
                measure(reps, [&] { channelStore.fetchPage(channelCategory, QString(), sort, 240, 0); }), 5,
                checkTargets);
        }

        out << "Search keystroke (count + category counts + first page)" << Qt::endl;
        // Each pass times one keystroke as three queries run back to back. found keeps the count
        // from the last rep, and it is printed after the timing line.
        for (const QString &term : { shortTerm, longTerm }) {
            qint64 found = 0;
            report(u"films \"%1\""_s.arg(term),
                measure(reps,
                    [&] {
                        found = movieStore.count(std::nullopt, term);
                        movieStore.categoryCounts(term);
                        movieStore.fetchPage(std::nullopt, term, MovieQuerySort::recommended, 180, 0);
                    }),
                10, checkTargets);
            out << "    (" << found << " films)" << Qt::endl;
            report(u"series \"%1\""_s.arg(term),
                measure(reps,
                    [&] {
                        found = seriesStore.count(std::nullopt, term);
                        seriesStore.categoryCounts(term);
                        seriesStore.fetchPage(std::nullopt, term, SeriesQuerySort::recommended, 180, 0);
                    }),
                30, checkTargets);
            out << "    (" << found << " series)" << Qt::endl;
            // The channel searches use only the first three letters of the film-derived term, so
            // both passes search channels with a three-letter term that may match nothing.
            report(u"channels \"%1\""_s.arg(term.left(3)),
                measure(reps,
                    [&] {
                        found = channelStore.count(std::nullopt, term.left(3));
                        channelStore.categoryCounts(term.left(3));
                        channelStore.fetchPage(
                            std::nullopt, term.left(3), ChannelQuerySort::position, 240, 0);
                    }),
                30, checkTargets);
            out << "    (" << found << " channels)" << Qt::endl;
        }

        QStringList channelNames;
        for (qsizetype i = 0; i < std::min<qsizetype>(channels.size(), 50); ++i)
            channelNames.append(channels.at(i).name);
        // These terms come from channel names, so they match at least one channel unless the
        // fallback applies; the six-letter term must stay inside one word.
        for (const QString &term : { searchTerm(channelNames, 3), searchTerm(channelNames, 6) }) {
            qint64 found = 0;
            report(u"channels \"%1\""_s.arg(term),
                measure(reps,
                    [&] {
                        found = channelStore.count(std::nullopt, term);
                        channelStore.categoryCounts(term);
                        channelStore.fetchPage(std::nullopt, term, ChannelQuerySort::position, 240, 0);
                    }),
                10, checkTargets);
            out << "    (" << found << " channels)" << Qt::endl;
        }

        out << "Counts" << Qt::endl;
        report(u"films category counts"_s, measure(reps, [&] { movieStore.categoryCounts(QString()); }), 10,
            checkTargets);
        report(u"series category counts"_s, measure(reps, [&] { seriesStore.categoryCounts(QString()); }), 20,
            checkTargets);
        report(u"channels category counts"_s, measure(reps, [&] { channelStore.categoryCounts(QString()); }),
            20, checkTargets);
        qint64 total = 0;
        report(u"films count, all"_s,
            measure(reps, [&] { total = movieStore.count(std::nullopt, QString()); }), 20, checkTargets);
        // The all-films count must be positive and no larger than the number of films generated.
        check(total > 0 && total <= movieCount, u"films count"_s);
        report(u"films count, one category"_s,
            measure(reps, [&] { movieStore.count(movieCategory, QString()); }), 20, checkTargets);
        report(u"series count, all"_s, measure(reps, [&] { seriesStore.count(std::nullopt, QString()); }), 20,
            checkTargets);
        report(u"channels count, all"_s, measure(reps, [&] { channelStore.count(std::nullopt, QString()); }),
            20, checkTargets);
        report(u"films hasData"_s, measure(reps, [&] { movieStore.hasData(); }), 5, checkTargets);

        out << "Title lookup" << Qt::endl;
        // Needs at least one film, because at() is taken at index size/3; the series probe below
        // likewise needs at least one series.
        const Movie &probe = movies.at(movies.size() / 3);
        std::optional<Movie> foundMovie;
        report(u"films findByTitle \"%1\""_s.arg(probe.name),
            measure(reps, [&] { foundMovie = movieStore.findByTitle(probe.name, std::nullopt); }), 30,
            checkTargets);
        // foundMovie holds the last rep's result, so the check confirms that the stored name can
        // be found again by its own title.
        check(foundMovie.has_value(), u"film title found"_s);
        // Only the timing matters here; the result of the normalized title with the year "2001" is
        // not checked.
        report(u"films findByTitle with year"_s,
            measure(reps, [&] { movieStore.findByTitle(normalizeTitle(probe.name), u"2001"_s); }), 30,
            checkTargets);
        // This times a lookup that should miss, so the figure shows the cost of a search that
        // finds nothing.
        report(u"films findByTitle, no such title"_s,
            measure(reps, [&] { movieStore.findByTitle(u"Zzz Nothing Like It"_s, std::nullopt); }), 30,
            checkTargets);
        const Series &seriesProbe = series.at(series.size() / 3);
        std::optional<Series> foundSeries;
        report(u"series findByTitle \"%1\""_s.arg(seriesProbe.name),
            measure(reps, [&] { foundSeries = seriesStore.findByTitle(seriesProbe.name, std::nullopt); }), 30,
            checkTargets);
        check(foundSeries.has_value(), u"series title found"_s);

        out << "Deep page" << Qt::endl;
        // The offset is half the catalogue: 150,000 films start the page at row 75,000.
        report(u"films recommended, 180 at offset %1"_s.arg(movieCount / 2),
            measure(reps,
                [&] {
                    movieStore.fetchPage(
                        std::nullopt, QString(), MovieQuerySort::recommended, 180, movieCount / 2);
                }),
            10, checkTargets);
        report(u"films ratingDesc, 180 at offset %1"_s.arg(movieCount / 2),
            measure(reps,
                [&] {
                    movieStore.fetchPage(
                        std::nullopt, QString(), MovieQuerySort::ratingDesc, 180, movieCount / 2);
                }),
            10, checkTargets);
        // The offset here is movieCount/200, that is 750 of the roughly 1,875 films in each of 80
        // categories at full size, or 15 at the smoke size of 3000.
        report(u"films ratingDesc, 180 at offset %1, one category"_s.arg(movieCount / 200),
            measure(reps,
                [&] {
                    movieStore.fetchPage(
                        movieCategory, QString(), MovieQuerySort::ratingDesc, 180, movieCount / 200);
                }),
            10, checkTargets);
    } catch (const std::exception &error) {
        out << "ERROR: " << error.what() << Qt::endl;
        return 1;
    }

    // Failed checks or missed targets give exit code 2 on full-size runs, apart from the code 1
    // used when an exception ends the run; under --smoke any failure gives 1.
    if (failures > 0) {
        out << failures << " check(s) failed" << Qt::endl;
        return smoke ? 1 : 2;
    }
    out << "Done." << Qt::endl;
    return 0;
}
