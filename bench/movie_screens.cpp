// The film screens with a large catalogue, in a 1280 x 800 window:
// - first screen: from the library view model publishing its first page
//   to the swapped frame that shows the poster tiles (without waiting for
//   their images). Target 100 ms.
// - scrolling: the grid scrolled a screen at a time while posters load
//   from a loopback server; the longest main-thread work of one event and
//   the longest gap between frames. Target 16 ms of work.
// - scrolling back: the first frame after returning to the top, counted
//   as the tiles on screen whose poster is not shown yet. Target 0.
// - the film page: from presenting a film to its first swapped frame,
//   before TMDB answers (TMDB points at a closed port). Target 50 ms.
//
//   bench_movie_screens [--films N] [--smoke]
//
// --smoke runs over 2,000 films. Runs on the platform Qt picks
// (QT_QPA_PLATFORM; offscreen in the smoke run).
#include "BenchHome.h"
#include "EventTimingApplication.h"
#include "FrameShowing.h"
#include "LoopbackPictureServer.h"
#include "ZapBench.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/StorageService.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>


namespace {

QList<Movie> films(int count, const LoopbackPictureServer &posters)
{
    QList<Movie> movies;
    movies.reserve(count);
    for (int i = 1; i <= count; ++i) {
        Movie movie;
        movie.id = QString::number(i);
        movie.num = i;
        movie.streamId = i;
        movie.streamType = QStringLiteral("movie");
        movie.name = QStringLiteral("Film %1").arg(i);
        movie.categoryId = QString::number(i % 40 + 1);
        movie.rating5based = (i % 9) / 2.0;
        movie.releaseDate = QStringLiteral("20%1-01-01").arg(10 + i % 14);
        movie.genre = QStringLiteral("Drama");
        movie.duration = QStringLiteral("01:45:00");
        movie.cover = posters.url(QStringLiteral("poster/%1").arg(i));
        movies.append(movie);
    }
    return movies;
}

// The first item of that name in the visual tree below `root` (views and
// loaders make items whose object parent is not their visual parent).
QQuickItem *findItem(QQuickItem *root, const char *name)
{
    const QString wanted = QString::fromLatin1(name);
    QList<QQuickItem *> queue { root };
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item != root && item->objectName() == wanted && item->isVisible())
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

// The tiles below the grid's content that lie on screen.
QList<QQuickItem *> tilesOnScreen(QQuickItem *grid)
{
    QList<QQuickItem *> tiles;
    QList<QQuickItem *> queue { grid };
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName().startsWith(QLatin1String("posterTile_")) && item->isVisible()) {
            const QRectF at = item->mapRectToItem(grid, QRectF(0, 0, item->width(), item->height()));
            if (at.bottom() > 0 && at.top() < grid->height())
                tiles.append(item);
            continue;
        }
        queue.append(item->childItems());
    }
    return tiles;
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    int count = 150000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg == "--films" && i + 1 < argc)
            count = std::max(100, atoi(argv[++i]));
    }
    if (smoke)
        count = 2000;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    BenchHome::isolateUserFolders(home.path());
    // TMDB answers nothing: the film page's first frame comes before it.
    qputenv("ZUMLI_TMDB_API_BASE", "http://127.0.0.1:9");
    qputenv("ZUMLI_TMDB_IMAGE_BASE", "http://127.0.0.1:9");

    EventTimingOf<QGuiApplication> app(argc, argv);
    QTextStream out(stdout);
    LoopbackPictureServer posters;

    // The catalogue in the index of an active playlist.
    StorageService &storage = StorageService::shared();
    const Playlist account = BenchHome::activateSilentAccount(storage);
    const QList<Movie> movies = films(count, posters);
    MovieIndexStore(QDir(*storage.cacheDirectory()).filePath(QStringLiteral("movie_index.sqlite")))
        .replaceAll(movies);
    BenchHome::markCatalogueSynced(storage, account, 0, count, 0);
    out << "catalogue: " << count << " films in the index" << Qt::endl;

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Shell/MainNavigationView.qml")));
    if (view.status() != QQuickView::Ready || !view.rootObject())
        qFatal("bench_movie_screens: the main navigation did not load");
    auto *navigation = view.rootObject()->property("navigation").value<NavigationManager *>();
    view.show();
    ZapBench::runEvents(300, 5);

    QElapsedTimer clock;
    clock.start();
    qint64 lastSwap = 0;
    qint64 longestFrameGap = 0;
    bool swapped = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        const qint64 now = clock.elapsed();
        longestFrameGap = std::max(longestFrameGap, now - lastSwap);
        lastSwap = now;
        swapped = true;
    });
    const auto waitFor = [](const std::function<bool()> &done, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return done();
    };
    FrameShowing frames(view);

    // ---- first screen of posters ----
    navigation->setSelectedItem(NavigationItem::movies);
    QQuickItem *library = nullptr;
    waitFor([&] { return (library = findItem(view.rootObject(), "movieLibrary")) != nullptr; }, 10000);
    if (!library)
        qFatal("bench_movie_screens: the film library did not show");
    auto *controller = library->property("controller").value<QObject *>();
    auto *tiles = controller->property("tiles").value<QAbstractItemModel *>();
    // Times are taken when the frame is swapped (on the render thread), as
    // the main thread may run work queued meanwhile before it notices.
    qint64 publishedAt = -1;
    QObject::connect(tiles, &QAbstractItemModel::modelReset, [&] {
        if (publishedAt < 0 && tiles->rowCount() > 0)
            publishedAt = FrameShowing::steadyNs();
    });
    if (!waitFor([&] { return publishedAt >= 0; }, 60000)) {
        out << "after 60 s: " << tiles->rowCount() << " tiles, panel \""
            << controller->property("panelKind").toString() << "\": \""
            << controller->property("panelMessage").toString() << "\"" << Qt::endl;
        qFatal("bench_movie_screens: no first page");
    }
    const bool tilesSwapped = frames.waitFor([&] { return findItem(view.rootObject(), "posterTile_0"); });
    const double firstScreenMs = tilesSwapped ? (frames.swappedAtNs() - publishedAt) / 1e6 : 1e9;
    out << "first screen of posters: " << firstScreenMs << " ms after the first page (target 100); noticed "
        << "on the main thread after " << (FrameShowing::steadyNs() - publishedAt) / 1e6 << " ms" << Qt::endl;

    // ---- scrolling while posters load ----
    auto *grid = findItem(view.rootObject(), "movieGrid");
    if (!grid)
        qFatal("bench_movie_screens: no grid");
    ZapBench::runEvents(300, 5);
    app.reset();
    longestFrameGap = 0;
    lastSwap = clock.elapsed();
    const int screens = smoke ? 4 : 30;
    for (int i = 1; i <= screens; ++i) {
        grid->setProperty("contentY", grid->property("contentY").toDouble() + 640);
        swapped = false;
        waitFor([&] { return swapped; }, 2000);
        ZapBench::runEvents(80, 2); // images arrive meanwhile
    }
    ZapBench::runEvents(1500, 5);
    const double scrollWorkMs = app.longestEventMs();
    out << "scrolling " << screens << " screens with posters loading: longest main-thread event "
        << scrollWorkMs << " ms (target 16), longest gap between frames " << longestFrameGap << " ms"
        << Qt::endl;

    // ---- scrolling back: posters from memory ----
    grid->setProperty("contentY", grid->property("contentY").toDouble() - 640);
    swapped = false;
    waitFor([&] { return swapped; }, 2000);
    int missing = 0, shown = 0;
    for (QQuickItem *tile : tilesOnScreen(grid)) {
        QQuickItem *poster = findItem(tile, "tilePoster");
        ++shown;
        if (!poster || !poster->property("ready").toBool())
            ++missing;
    }
    out << "scrolling back: " << missing << " of " << shown
        << " tiles on the first frame without their poster (target 0)" << Qt::endl;

    // ---- the film page ----
    const qint64 openedAt = FrameShowing::steadyNs();
    navigation->setPresentedMovie(movies.at(count / 2));
    const double madeMs = (FrameShowing::steadyNs() - openedAt) / 1e6;
    const bool pageSwapped = frames.waitFor([&] { return findItem(view.rootObject(), "movieDetail"); });
    const double detailMs = pageSwapped ? (frames.swappedAtNs() - openedAt) / 1e6 : 1e9;
    out << "film page made in " << madeMs << " ms" << Qt::endl;
    out << "film page to its first frame: " << detailMs << " ms (target 50); noticed on the main thread after "
        << (FrameShowing::steadyNs() - openedAt) / 1e6 << " ms" << Qt::endl;

    const bool met = firstScreenMs <= 100 && scrollWorkMs <= 16 && missing == 0 && detailMs <= 50;
    out << (met ? "all targets met" : "a target was missed") << Qt::endl;
    return smoke || met ? 0 : 1;
}
