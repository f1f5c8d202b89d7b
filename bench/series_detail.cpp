// The series screens with large data, in a 1280 x 800 window:
// - library: 20,000 series in the index; from the library view model
//   publishing its first page to the swapped frame that shows the poster
//   tiles (without waiting for their images). Target 100 ms.
// - the series page of a series of 20 seasons x 30 episodes whose record
//   already carries them (as a cached catalogue does): from presenting it
//   to its first swapped frame, before the provider and TMDB answer (both
//   point at a closed port). Target 100 ms.
// - a season switch with the episode cards in view: the main thread's own
//   work (thread CPU time) from the click on a season chip to the swapped
//   frame that shows the new season's cards (the chip's action queued as
//   one event), and the longest single event in that span. Target 16 ms. Repeated over several seasons; the
//   worst run is reported.
//
//   bench_series_detail [--series N] [--smoke]
//
// --smoke runs over 2,000 series. Runs on the platform Qt picks
// (QT_QPA_PLATFORM; offscreen in the smoke run and without a display).
#include "EventWaits.h"
#include "BenchHome.h"
#include "EventTimingApplication.h"
#include "FrameShowing.h"
#include "ZapBench.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/persistence/StorageService.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>

#include <time.h>

namespace {

QList<Series> catalogue(int count)
{
    QList<Series> list;
    list.reserve(count);
    for (int i = 1; i <= count; ++i) {
        Series series;
        series.num = i;
        series.streamId = i;
        series.id = QString::number(i);
        series.name = QStringLiteral("Series %1").arg(i);
        series.categoryId = QString::number(i % 40 + 1);
        series.rating5based = (i % 9) / 2.0;
        series.releaseDate = QStringLiteral("20%1-03-01").arg(10 + i % 14);
        series.genre = QStringLiteral("Drama");
        series.cover = QStringLiteral("http://127.0.0.1:9/poster/%1.png").arg(i);
        list.append(series);
    }
    return list;
}

// A series whose record carries 20 seasons of 30 episodes.
Series longSeries()
{
    Series series;
    series.streamId = 900001;
    series.id = QStringLiteral("900001");
    series.name = QStringLiteral("The Long Running Show");
    series.plot = QStringLiteral("Twenty seasons of a family and its neighbours.");
    series.genre = QStringLiteral("Drama, Family");
    series.releaseDate = QStringLiteral("2004-09-01");
    series.rating5based = 4.2;
    series.cover = QStringLiteral("http://127.0.0.1:9/long.png");
    QList<Season> seasons;
    for (int s = 20; s >= 1; --s) {
        Season season;
        season.id = QString::number(s);
        season.seasonNumber = s;
        season.episodeCount = 30;
        QList<Episode> episodes;
        for (int e = 1; e <= 30; ++e) {
            Episode episode;
            episode.id = QStringLiteral("%1-%2").arg(s).arg(e);
            episode.num = e;
            episode.title = QStringLiteral("The Long Running Show - S%1E%2 - Chapter %3")
                                .arg(s, 2, 10, QLatin1Char('0'))
                                .arg(e, 2, 10, QLatin1Char('0'))
                                .arg(e);
            episode.info = EpisodeInfo {};
            episode.info->duration = QStringLiteral("00:45:00");
            episodes.append(episode);
        }
        season.episodes = episodes;
        seasons.append(season);
    }
    series.seasons = seasons;
    return series;
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> queue { root };
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item != root && item->objectName() == name && item->isVisible())
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    int count = 20000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg == "--series" && i + 1 < argc)
            count = std::max(100, atoi(argv[++i]));
    }
    if (smoke)
        count = 2000;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    BenchHome::isolateUserFolders(home.path());
    // Neither TMDB nor the provider answers: what is measured comes first.
    qputenv("ZUMLI_TMDB_API_BASE", "http://127.0.0.1:9");
    qputenv("ZUMLI_TMDB_IMAGE_BASE", "http://127.0.0.1:9");

    EventTimingOf<QGuiApplication> app(argc, argv);
    QTextStream out(stdout);

    StorageService &storage = StorageService::shared();
    BenchHome::activateSilentAccount(storage);
    SeriesIndexStore(QDir(*storage.cacheDirectory()).filePath(QStringLiteral("series_index.sqlite")))
        .replaceAll(catalogue(count));
    out << "catalogue: " << count << " series in the index" << Qt::endl;

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Shell/MainNavigationView.qml")));
    if (view.status() != QQuickView::Ready || !view.rootObject())
        qFatal("bench_series_detail: the main navigation did not load");
    auto *navigation = view.rootObject()->property("navigation").value<NavigationManager *>();
    view.show();
    ZapBench::runEvents(300, 5);

    QElapsedTimer clock;
    clock.start();
    FrameShowing frames(view);
    const auto waitFor = [](const std::function<bool()> &done, int ms) { return BenchEvents::waitUntil(done, ms); };

    // ---- the library's first screen of posters ----
    navigation->setSelectedItem(NavigationItem::series);
    QQuickItem *library = nullptr;
    waitFor(
        [&] { return (library = findItem(view.rootObject(), QStringLiteral("seriesLibrary"))) != nullptr; },
        10000);
    if (!library)
        qFatal("bench_series_detail: the series library did not show");
    auto *controller = library->property("controller").value<QObject *>();
    auto *tiles = controller->property("tiles").value<QAbstractItemModel *>();
    qint64 publishedAt = -1;
    const auto published = [&] {
        if (publishedAt < 0 && tiles->rowCount() > 0)
            publishedAt = clock.nsecsElapsed();
    };
    QObject::connect(tiles, &QAbstractItemModel::modelReset, published);
    QObject::connect(tiles, &QAbstractItemModel::rowsInserted, published);
    published();
    if (publishedAt >= 0)
        qFatal("bench_series_detail: the first page came before it could be timed");
    if (!waitFor([&] { return publishedAt >= 0; }, 60000))
        qFatal("bench_series_detail: no first page");
    const bool tilesShown
        = frames.waitFor([&] { return findItem(view.rootObject(), QStringLiteral("seriesTile_0")); });
    const double firstScreenMs = tilesShown ? (clock.nsecsElapsed() - publishedAt) / 1e6 : 1e9;
    out << "library, first screen of posters: " << firstScreenMs << " ms after the first page (target 100)"
        << Qt::endl;
    ZapBench::runEvents(500, 5);

    // ---- the series page from the record's own seasons ----
    const Series series = longSeries();
    QElapsedTimer open;
    open.start();
    navigation->setPresentedSeries(series);
    const bool pageShown
        = frames.waitFor([&] { return findItem(view.rootObject(), QStringLiteral("seasonChip_19")); });
    const double openMs = pageShown ? open.nsecsElapsed() / 1e6 : 1e9;
    out << "series page (20 seasons x 30 episodes) to its first frame: " << openMs << " ms (target 100)"
        << Qt::endl;
    QQuickItem *page = findItem(view.rootObject(), QStringLiteral("seriesDetail"));
    if (!page)
        qFatal("bench_series_detail: the series page did not show");
    auto *detail = page->property("controller").value<QObject *>();
    // The provider's refusal and TMDB's come back; the page settles.
    waitFor([&] { return !detail->property("isLoadingTMDB").toBool(); }, 20000);
    ZapBench::runEvents(800, 5);

    // ---- season switches with the cards in view ----
    QQuickItem *scroll = findItem(page, QStringLiteral("seriesDetailScroll"));
    QQuickItem *chips = findItem(page, QStringLiteral("seriesSeasonGrid"));
    if (!scroll || !chips)
        qFatal("bench_series_detail: no scroller or season chips");
    // All chips (four rows) and the first cards below them in view.
    auto *contentItem = scroll->property("contentItem").value<QQuickItem *>();
    scroll->setProperty("contentY", chips->mapToItem(contentItem, QPointF(0, 0)).y() - 60);
    ZapBench::runEvents(500, 5);

    double worstCpuMs = 0;
    double worstEventMs = 0;
    const int switches = smoke ? 3 : 12;
    for (int i = 0; i < switches; ++i) {
        const int index = (i * 7 + 3) % 20;
        if (!findItem(page, QStringLiteral("seasonChip_%1").arg(index)))
            qFatal("bench_series_detail: no season chip %d", index);
        const QString wanted = QStringLiteral("Season %1 · Episodes").arg(index + 1);
        ZapBench::runEvents(150, 5);
        app.reset();
        const qint64 cpuStart = BenchEvents::threadCpuNs();
        // What the chip's click runs, as one event of its own.
        QMetaObject::invokeMethod(detail, "selectSeason", Qt::QueuedConnection, Q_ARG(int, index));
        frames.waitFor([&] { return detail->property("episodesTitle").toString() == wanted; }, 3000);
        const double cpuMs = (BenchEvents::threadCpuNs() - cpuStart) / 1e6;
        if (detail->property("episodesTitle").toString() != wanted)
            qFatal("bench_series_detail: the season did not switch");
        worstCpuMs = std::max(worstCpuMs, cpuMs);
        worstEventMs = std::max(worstEventMs, app.longestEventMs());
    }
    out << "season switch (" << switches << " switches, 30 cards each): main-thread CPU from click to frame "
        << worstCpuMs << " ms at worst, longest single event " << worstEventMs << " ms (target 16)"
        << Qt::endl;

    const bool met = firstScreenMs <= 100 && openMs <= 100 && worstCpuMs <= 16;
    out << (met ? "all targets met" : "a target was missed") << Qt::endl;
    return smoke || met ? 0 : 1;
}
