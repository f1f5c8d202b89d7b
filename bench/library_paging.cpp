// Speed of the library view models' paged lists: how long after a category
// switch or a search keystroke the first page is published, and how long a
// next page takes, measured through the view models themselves (main-thread
// call, index read on the thread pool, publication back on the main thread),
// with the longest main-thread stall while they run.
//
//   bench_library_paging [--smoke] [--reps N]
//
// Catalogue: 45,000 channels, 150,000 films, 20,000 series (generated, as the
// panels send them), written into the index databases before timing.
// --smoke runs once over 1,000 of each.
// Targets (medians): first page 30 ms, next page 10 ms for every kind; film
// and series category counts 20 ms; no main-thread stall over 16 ms.

#include "EventWaits.h"
#include "bench/EventTimingApplication.h"
#include "bench/ZapBench.h"
#include "bench/generator/BenchGenerator.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/Analytics.h"
#include "shared/viewmodels/ChannelListViewModel.h"
#include "shared/viewmodels/MovieLibraryViewModel.h"
#include "shared/viewmodels/NetworkCatalogueProvider.h"
#include "shared/viewmodels/SeriesLibraryViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

// Reads the whole file into memory; a file that cannot be opened stops the run through qFatal
// instead of returning an empty array.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Takes the list by value, so sorting leaves the caller's figures in measuring order. For an even
// count it picks the upper middle value: for [4, 1, 3, 2] the sorted list gives index 2, so 3. An
// empty list gives 0, so a kind with no next pages reports 0 ms.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs events until `done` holds (at most 30 s); the milliseconds it took.
double waitFor(const QString &what, const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    if (!BenchEvents::waitUntil(done, 30000))
        qFatal("no answer within 30 s (%s)", qPrintable(what));
    // Nanoseconds divided by 1e6 keep fractions of a millisecond: 12,345,678 ns becomes 12.345678
    // ms.
    return timer.nsecsElapsed() / 1e6;
}

// Search texts as they are typed: the first 1..5 letters of a word of a
// title in the middle of the catalogue.
template<typename T> QStringList keystrokes(const QList<T> &items)
{
    // The item at half the list size, so 1,000 items give item 500.
    const QString name = items.at(items.size() / 2).name;
    QString word;
    for (const QString &part : name.split(u' ', Qt::SkipEmptyParts)) {
        // The first word of the title with at least five characters wins. For "The Great Escape",
        // "The" is skipped and "great" is used. Without such a word, the first five characters of
        // the whole title are taken, spaces included.
        if (part.size() >= 5) {
            word = part.toLower();
            break;
        }
    }
    if (word.isEmpty())
        word = name.left(5).toLower();
    QStringList typed;
    // One prefix per length up to five, so "great" gives g, gr, gre, grea, great. A shorter word
    // gives fewer keystrokes, and an empty title gives none.
    for (int length = 1; length <= std::min<qsizetype>(5, word.size()); ++length)
        typed.append(word.left(length));
    return typed;
}

// Milliseconds of each first page and each next page, kept in the order they were measured, for
// median().
struct Figures
{
    QList<double> firstPage;
    QList<double> nextPage;
};

// Category switches and keystrokes on one model; each first page is
// followed by one next page where the query has one.
template<typename Model, typename Sort>
Figures measure(Model &model, const QStringList &categories, const QStringList &typed, int reps, Sort sort)
{
    Figures figures;
    int published = 0; // first pages published: the loading state ended
    QObject::connect(&model, &LibraryViewModelBase::isLoadingChanged, &model, [&] {
        if (!model.isLoading())
            ++published;
    });
    auto firstPage = [&](const std::optional<QString> &category, const QString &text) {
        // Counts publications from this call only, so an earlier end of loading cannot satisfy the
        // wait.
        const int before = published;
        QElapsedTimer timer;
        timer.start();
        model.applyQuery(category, text, sort);
        if (!model.isLoading())
            return; // the same query once trimmed: nothing is read
        waitFor(QStringLiteral("first page of %1 / %2").arg(category.value_or(QStringLiteral("all")), text),
            [&] { return published > before; });
        figures.firstPage.append(timer.nsecsElapsed() / 1e6);
        // A next page is timed only when the cursor reports more rows. Its wait ends once loading
        // stops and the offset has moved past one page size.
        if (model.cursor().canLoadMore()) {
            QElapsedTimer next;
            next.start();
            model.loadMoreIfNeeded(std::nullopt);
            waitFor(QStringLiteral("next page"), [&] {
                return !model.isLoadingNextPage() && model.cursor().offset() > model.cursor().pageSize();
            });
            figures.nextPage.append(next.nsecsElapsed() / 1e6);
        }
    };
    // Each repetition runs every chosen category, then the unfiltered list, then each keystroke.
    // With 12 categories and 5 keystrokes that is 18 first pages a repetition, and 90 at the
    // default of 5 repetitions.
    for (int rep = 0; rep < reps; ++rep) {
        for (const QString &category : categories)
            firstPage(category, QString());
        firstPage(std::nullopt, QString());
        for (const QString &text : typed)
            firstPage(std::nullopt, text);
    }
    return figures;
}

// The store's own reads for the same queries, one after another on this
// thread: what a first page costs below the view model.
struct StoreFigures
{
    // Medians in milliseconds of fetchPage, count and categoryCounts, read straight from the index
    // with no thread pool or publication.
    double page = 0;
    double total = 0;
    double counts = 0;
};

template<typename Store, typename Sort>
StoreFigures storeMedians(
    const QString &file, const QStringList &categories, const QStringList &typed, int reps, Sort sort)
{
    QList<double> page, total, counts;
    // Opened on the index file that the view model's runs already used. Every read below runs
    // synchronously on the calling thread.
    const Store store(file);
    auto time = [](QList<double> &into, const std::function<void()> &read) {
        QElapsedTimer timer;
        timer.start();
        read();
        into.append(timer.nsecsElapsed() / 1e6);
    };
    // Categories with empty text, then keystrokes with no category. Unlike measure(), there is no
    // unfiltered query.
    QList<std::pair<std::optional<QString>, QString>> queries;
    for (const QString &category : categories)
        queries.append({ category, QString() });
    for (const QString &text : typed)
        queries.append({ std::nullopt, text });
    for (int rep = 0; rep < reps; ++rep) {
        for (const auto &[category, text] : queries) {
            // The first 180 rows from offset 0, matching a first page with no cursor.
            time(page, [&] { store.fetchPage(category, text, sort, qint64(180), 0); });
            time(total, [&] { store.count(category, text); });
            // categoryCounts takes only the text, so each category query repeats the same
            // empty-text count.
            time(counts, [&] { store.categoryCounts(text); });
        }
    }
    return { median(page), median(total), median(counts) };
}

// Prints the medians and returns whether they meet 30 ms and 10 ms. Category counts are checked
// against 20 ms only when given; channels pass nullopt.
bool report(const char *kind, const Figures &figures, std::optional<double> counts)
{
    const double first = median(figures.firstPage);
    const double next = median(figures.nextPage);
    out << kind << ": first page median " << first << " ms (target 30), next page median " << next
        << " ms (target 10)";
    if (counts)
        out << ", category counts median " << *counts << " ms (target 20)";
    out << "  [" << figures.firstPage.size() << " first pages, " << figures.nextPage.size() << " next pages]"
        << Qt::endl;
    return first <= 30 && next <= 10 && (!counts || *counts <= 20);
}

} // namespace

int main(int argc, char **argv)
{
    EventTimingApplication app(argc, argv);
    // Drops the program name so that only options remain.
    const QStringList args = app.arguments().mid(1);
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    const qsizetype repsAt = args.indexOf(QStringLiteral("--reps"));
    // Smoke forces one repetition. Otherwise the value after --reps is used, and 5 is the default
    // when --reps is absent or is the last argument. toInt() gives 0 for a non-number, which means
    // no repetitions and empty figures.
    const int reps = smoke ? 1 : (repsAt >= 0 && repsAt + 1 < args.size() ? args.at(repsAt + 1).toInt() : 5);
    const int channelTotal = smoke ? 1000 : 45000;
    const int filmTotal = smoke ? 1000 : 150000;
    const int seriesTotal = smoke ? 1000 : 20000;

    // Everything written below lives in this directory, which QTemporaryDir deletes when main
    // returns.
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    MemoryPreferences preferences;
    MemoryKeychain keychain;
    StorageService storage(preferences, keychain, data);
    const Playlist playlist { QUuid::createUuid(), QStringLiteral("Bench"),
        QStringLiteral("http://127.0.0.1:9"), QStringLiteral("u"), QStringLiteral("p"), true,
        QDateTime::currentDateTimeUtc(), PlaylistType::xtreamCodes, std::nullopt };
    // The cache directory is read only after a playlist is current; value() requires it to be set.
    storage.setCurrentPlaylist(playlist);
    const QDir cache(storage.cacheDirectory().value());

    out << "generating and indexing " << channelTotal << " channels, " << filmTotal << " films, "
        << seriesTotal << " series..." << Qt::endl;
    // One scratch file is reused: each generator call overwrites it, and it is decoded before the
    // next write.
    const QString raw = dir.filePath(QStringLiteral("raw.json"));
    BenchGenerator::writeLiveStreams(raw, channelTotal);
    const QList<Channel> channels = XtreamDecoding::liveStreams(readFile(raw), true);
    BenchGenerator::writeVodStreams(raw, filmTotal);
    const QList<Movie> films = XtreamDecoding::movies(readFile(raw), true);
    BenchGenerator::writeSeries(raw, seriesTotal);
    const QList<Series> series = XtreamDecoding::series(readFile(raw), true);
    BenchGenerator::writeCategories(
        raw, BenchGenerator::CategoryKind::Live, BenchGenerator::kDefaultLiveCategories);
    const QList<Category> liveCategories
        = XtreamDecoding::categories(readFile(raw), true, Category::CategoryType::channel);
    BenchGenerator::writeCategories(
        raw, BenchGenerator::CategoryKind::Vod, BenchGenerator::kDefaultVodCategories);
    const QList<Category> filmCategories
        = XtreamDecoding::categories(readFile(raw), true, Category::CategoryType::movie);
    BenchGenerator::writeCategories(
        raw, BenchGenerator::CategoryKind::Series, BenchGenerator::kDefaultSeriesCategories);
    const QList<Category> seriesCategories
        = XtreamDecoding::categories(readFile(raw), true, Category::CategoryType::series);
    // Saved through the storage service first, then the three index databases are rebuilt in the
    // cache directory, where the view models and storeMedians read them.
    storage.saveLiveData(channels, liveCategories, playlist, false);
    storage.saveMovieData(films, filmCategories, playlist, false);
    storage.saveSeriesData(series, seriesCategories, playlist, false);
    // Each store is a temporary, destroyed right after replaceAll finishes.
    ChannelIndexStore(cache.filePath(QStringLiteral("channel_index.sqlite"))).replaceAll(channels);
    MovieIndexStore(cache.filePath(QStringLiteral("movie_index.sqlite"))).replaceAll(films);
    SeriesIndexStore(cache.filePath(QStringLiteral("series_index.sqlite"))).replaceAll(series);

    // Picks at most 12 ids spread over the list. With 30 categories the step is 30/12 = 2, giving
    // indices 0, 2 … 22. With 5 categories the step falls to max(1, 0) = 1 and all 5 are taken.
    auto categoryIds = [](const QList<Category> &categories) {
        QStringList ids;
        for (qsizetype i = 0; i < categories.size() && ids.size() < 12;
             i += std::max<qsizetype>(1, categories.size() / 12))
            ids.append(categories.at(i).categoryId);
        return ids;
    };

    Analytics analytics(QStringLiteral("bench"));
    XtreamAPIService xtream;
    M3UParserService m3u;
    NetworkCatalogueProvider provider(xtream, m3u);
    const LibraryContext context { &storage, &provider, BackgroundRunner(), &analytics };

    ChannelListViewModel channelModel(context, true, std::nullopt);
    MovieLibraryViewModel filmModel(context, true, std::nullopt);
    SeriesLibraryViewModel seriesModel(context, true, std::nullopt);
    channelModel.loadChannels();
    filmModel.loadMovies();
    seriesModel.loadSeries();
    // Timing starts only after all three initial loads have finished, so their reads do not
    // overlap the measured queries.
    waitFor(QStringLiteral("the first loads"),
        [&] { return !channelModel.isLoading() && !filmModel.isLoading() && !seriesModel.isLoading(); });
    ZapBench::runEvents(200, 5); // the hero and recent-channel reads settle

    // The stall meter and the application's longest-event figure both start here, so setup and the
    // initial loads are left out.
    ZapBench::StallMeter stalls;
    app.reset();
    const Figures channelFigures = measure(
        channelModel, categoryIds(liveCategories), keystrokes(channels), reps, ChannelQuerySort::position);
    const Figures filmFigures = measure(
        filmModel, categoryIds(filmCategories), keystrokes(films), reps, MovieQuerySort::recommended);
    const Figures seriesFigures = measure(
        seriesModel, categoryIds(seriesCategories), keystrokes(series), reps, SeriesQuerySort::recommended);
    // Read right after the view model runs, so the synchronous store reads that follow, which
    // block the main thread on purpose, are not counted as stalls.
    const qint64 stall = stalls.longestMs();
    const double longestEvent = app.longestEventMs();

    // Only films and series get store figures; their category-count medians are the ones checked
    // against the 20 ms target.
    const StoreFigures filmStore
        = storeMedians<MovieIndexStore>(cache.filePath(QStringLiteral("movie_index.sqlite")),
            categoryIds(filmCategories), keystrokes(films), reps, MovieQuerySort::recommended);
    const StoreFigures seriesStore
        = storeMedians<SeriesIndexStore>(cache.filePath(QStringLiteral("series_index.sqlite")),
            categoryIds(seriesCategories), keystrokes(series), reps, SeriesQuerySort::recommended);
    const double filmCounts = filmStore.counts;
    const double seriesCounts = seriesStore.counts;
    bool ok = report("channels (45,000)", channelFigures, std::nullopt);
    // report() comes before && ok, so each kind is printed even after an earlier one has missed
    // its target.
    ok = report("films (150,000)", filmFigures, filmCounts) && ok;
    ok = report("series (20,000)", seriesFigures, seriesCounts) && ok;
    for (const auto &[kind, figures] :
        { std::pair { "films", filmStore }, std::pair { "series", seriesStore } }) {
        out << "  (" << kind << " index alone, medians: page " << figures.page << " ms, total "
            << figures.total << " ms, counts " << figures.counts << " ms)" << Qt::endl;
    }
    out << "longest main-thread stall while paging: " << stall
        << " ms (target 16); longest main-thread event " << longestEvent << " ms of CPU time" << Qt::endl;
    // The stall target joins the per-kind results; the longest event is printed but not checked.
    ok = ok && stall <= 16;
    // A smoke run ignores every target and fails only when no channel or film first page was
    // recorded.
    if (smoke)
        return channelFigures.firstPage.isEmpty() || filmFigures.firstPage.isEmpty() ? 1 : 0;
    return ok ? 0 : 1;
}
