// The lists screen with one long personal list, in a 1280 x 800 window.
//
// The store holds a list of 2,000 entries (1,700 films, 100 series and 200
// channels) and a short one. The active playlist's indexes hold every entry
// but each twentieth, which shows its "not found" tile; posters and logos
// come from a loopback server, so pictures are downloaded and decoded while
// the screen works. Phases:
// - open: the screen made as the shell makes a section, until the first
//   frame that shows found tiles, then one second while the pictures arrive;
// - switch: the short list chosen in the rail, then the long one again;
// - scroll: the page scrolled from top to bottom and back, 120 points a
//   frame (a fast flick), while pictures keep arriving;
// - jump: the page moved far at once (the scroll bar dragged), five times.
// Each phase reports the longest main-thread event (its thread CPU time:
// what the program itself holds the thread for), the longest gap of a 5 ms
// heartbeat, less the main thread's waits for the renderer to finish the
// frame before (RendererWaits) and for a core other threads hold (printed
// with them too), and the longest gap between frames, which also grows with
// the machine's load. Target: no main-thread event and no heartbeat gap (less
// those waits) over 16 ms.
// The run fails as well when nothing was measured: no tile made or found,
// no picture shown, the page not scrolled to its end, the far tiles never
// made, or every tile of the list made at once.
//
//   bench_lists_open [--smoke]
//
// --smoke: 200 entries, no target. Runs on the platform Qt picks
// (QT_QPA_PLATFORM; offscreen in the smoke run).
#include "BenchHome.h"
#include "EventTimingApplication.h"
#include "LoopbackPictureServer.h"
#include "RendererWaits.h"
#include "ZapBench.h"
#include "app/screens/lists/MacListStore.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/persistence/StorageService.h"

#include <QBuffer>
#include <QElapsedTimer>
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
#include <QUuid>

#include <algorithm>
#include <functional>

namespace {

constexpr double kTargetMs = 16;

struct Entries
{
    int films = 0;
    int shows = 0;
    int channels = 0;
    int total() const { return films + shows + channels; }
};

// Every twentieth entry is missing from the indexes.
bool inIndex(int i)
{
    return i % 20 != 0;
}

void fillIndexes(StorageService &storage, const Entries &entries, const LoopbackPictureServer &pictures)
{
    QList<Movie> movies;
    for (int i = 1; i <= entries.films; ++i) {
        if (!inIndex(i))
            continue;
        Movie movie;
        movie.id = QString::number(i);
        movie.num = i;
        movie.streamId = i;
        movie.streamType = QStringLiteral("movie");
        movie.name = QStringLiteral("Film %1").arg(i);
        movie.releaseDate = QStringLiteral("20%1-05-01").arg(10 + i % 14);
        movie.genre = QStringLiteral("Drama");
        movie.duration = QStringLiteral("01:45:00");
        movie.cover = pictures.url(QStringLiteral("m%1").arg(i));
        movies.append(movie);
    }
    MovieIndexStore(*storage.movieIndexURL()).replaceAll(movies);

    QList<Series> series;
    for (int i = 1; i <= entries.shows; ++i) {
        if (!inIndex(i))
            continue;
        Series show;
        show.id = QString::number(i);
        show.streamId = i;
        show.name = QStringLiteral("Show %1").arg(i);
        show.genre = QStringLiteral("Comedy");
        show.cover = pictures.url(QStringLiteral("s%1").arg(i));
        series.append(show);
    }
    SeriesIndexStore(*storage.seriesIndexURL()).replaceAll(series);

    QList<Channel> channels;
    for (int i = 1; i <= entries.channels; ++i) {
        if (!inIndex(i))
            continue;
        Channel channel;
        channel.id = QStringLiteral("channel-%1").arg(i);
        channel.streamId = i;
        channel.name = QStringLiteral("Kanal %1 HD").arg(i);
        channel.categoryName = QStringLiteral("Haber");
        channel.streamIcon = pictures.url(QStringLiteral("c%1").arg(i));
        channels.append(channel);
    }
    ChannelIndexStore(*storage.channelIndexURL()).replaceAll(channels);
}

// The long list is stored last, so it is the newest and shown first.
QUuid storeLists(const Entries &entries, QUuid *shortListId)
{
    MacListStore &store = MacListStore::shared();
    MacUserList small = MacUserList::makeNew(store.now());
    small.name = QStringLiteral("Short list");
    small.movieIds = { 1, 2, 3 };
    *shortListId = store.upsert(small).id;

    MacUserList list = MacUserList::makeNew(store.now());
    list.name = QStringLiteral("Long list");
    for (int i = 1; i <= entries.films; ++i)
        list.movieIds.append(i);
    for (int i = 1; i <= entries.shows; ++i)
        list.seriesIds.append(i);
    for (int i = 1; i <= entries.channels; ++i)
        list.channelIds.append(QStringLiteral("channel-%1").arg(i));
    return store.upsert(list).id;
}

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> queue { root };
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == name)
            found.append(item);
        queue.append(item->childItems());
    }
    return found;
}

// What the screen has made of the long list at one moment.
struct Tiles
{
    int existing = 0; // poster and channel tiles made
    int made = 0; // of those, the ones showing an entry
    int found = 0; // of those, found in the indexes
    int pictures = 0; // shown pictures
    int lastFilm = -1; // highest film row made
    int lastChannel = -1; // highest channel row made
};

Tiles countTiles(QQuickItem *root)
{
    Tiles tiles;
    const auto note = [&](const QString &name, int *last) {
        for (QQuickItem *tile : itemsNamed(root, name)) {
            ++tiles.existing;
            // A tile without an entry waits, hidden, for the page to move.
            if (!tile->isVisible())
                continue;
            ++tiles.made;
            if (tile->property("found").toBool())
                ++tiles.found;
            if (last)
                *last = std::max(*last, tile->property("index").toInt());
        }
    };
    note(QStringLiteral("listMovieTile"), &tiles.lastFilm);
    note(QStringLiteral("listSeriesTile"), nullptr);
    note(QStringLiteral("listChannelTile"), &tiles.lastChannel);
    for (QQuickItem *image : itemsNamed(root, QStringLiteral("listTileImage"))) {
        if (image->isVisible() && image->property("ready").toBool())
            ++tiles.pictures;
    }
    return tiles;
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

// The three figures of one phase.
struct Phase
{
    double eventMs = 0;
    qint64 heartbeatMs = 0;
    // The heartbeat's gap less the waits for the renderer's previous frame
    // and for a core.
    qint64 heartbeatLessRendererMs = 0;
    qint64 frameGapMs = 0;
};

class Meters
{
public:
    Meters(EventTimingOf<QGuiApplication> &app, QQuickWindow &window)
        : m_app(app)
        , m_rendererWaits(&window)
    {
        m_heartbeat.leaveOutWaits(
            [this](qint64 from, qint64 to) { return m_rendererWaits.takeWithin(from, to); });
        m_clock.start();
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
            const qint64 now = m_clock.elapsed();
            m_frameGap = std::max(m_frameGap, now - m_lastSwap);
            m_lastSwap = now;
            ++m_frames;
        });
    }
    void start()
    {
        m_app.reset();
        m_heartbeat.reset();
        m_frameGap = 0;
        m_lastSwap = m_clock.elapsed();
    }
    Phase stop() const
    {
        return { m_app.longestEventMs(), m_heartbeat.longestMs(), m_heartbeat.longestCountedMs(), m_frameGap };
    }
    int frames() const { return m_frames; }

private:
    EventTimingOf<QGuiApplication> &m_app;
    BenchRenderer::RendererWaits m_rendererWaits;
    ZapBench::StallMeter m_heartbeat;
    QElapsedTimer m_clock;
    qint64 m_lastSwap = 0;
    qint64 m_frameGap = 0;
    int m_frames = 0;
};

// Runs `step` as an event of its own (as input would), so its work counts
// as one main-thread event, and waits for the next frame.
void stepAndWaitForFrame(Meters &meters, const std::function<void()> &step)
{
    const int before = meters.frames();
    QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
    waitFor([&] { return meters.frames() > before; }, 2000);
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--smoke")
            smoke = true;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    BenchHome::isolateUserFolders(home.path());

    EventTimingOf<QGuiApplication> app(argc, argv);
    QTextStream out(stdout);
    const Entries entries = smoke ? Entries { 170, 10, 20 } : Entries { 1700, 100, 200 };
    LoopbackPictureServer pictures(QSize(300, 450), "JPG");

    StorageService &storage = StorageService::shared();
    BenchHome::activateSilentAccount(storage);
    fillIndexes(storage, entries, pictures);
    QUuid shortListId;
    const QUuid longListId = storeLists(entries, &shortListId);
    out << "lists screen: one list of " << entries.total() << " entries (" << entries.films << " films, "
        << entries.shows << " series, " << entries.channels << " channels; every 20th not in the playlist)"
        << Qt::endl;

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.show();
    NavigationManager navigation;
    Meters meters(app, view);
    const QUrl screenUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Lists/MacListsView.qml"));
    const QVariantMap properties { { QStringLiteral("navigation"), QVariant::fromValue(&navigation) } };

    // Made once beforehand: the first showing also loads the QML types.
    view.setInitialProperties(properties);
    view.setSource(screenUrl);
    if (view.status() != QQuickView::Ready)
        qFatal("bench_lists_open: the lists screen did not load");
    ZapBench::runEvents(300, 5);
    view.setSource(QUrl());
    ZapBench::runEvents(300, 5);

    // ---- open ----
    meters.start();
    QElapsedTimer opening;
    opening.start();
    view.setInitialProperties(properties);
    stepAndWaitForFrame(meters, [&] { view.setSource(screenUrl); });
    if (view.status() != QQuickView::Ready)
        qFatal("bench_lists_open: the lists screen did not load");
    const bool shown = waitFor([&] { return countTiles(view.rootObject()).found > 0; }, 20000);
    const qint64 shownMs = opening.elapsed();
    ZapBench::runEvents(1000, 5);
    const Phase open = meters.stop();
    const Tiles opened = countTiles(view.rootObject());

    QQuickItem *page = itemsNamed(view.rootObject(), QStringLiteral("listDetailScroll")).value(0);
    auto *controller = view.rootObject()->property("controller").value<QObject *>();
    if (!page || !controller)
        qFatal("bench_lists_open: no detail page or controller");

    const qreal openedHeight = page->property("contentHeight").toReal();

    // ---- switch ----
    meters.start();
    const auto choose = [&](const QUuid &id) {
        QMetaObject::invokeMethod(
            controller, "selectList", Q_ARG(QString, id.toString(QUuid::WithoutBraces)));
    };
    stepAndWaitForFrame(meters, [&] { choose(shortListId); });
    waitFor([&] { return countTiles(view.rootObject()).made <= 3; }, 5000);
    ZapBench::runEvents(300, 5);
    stepAndWaitForFrame(meters, [&] { choose(longListId); });
    const bool switchedBack = waitFor([&] { return countTiles(view.rootObject()).found > 3; }, 20000);
    ZapBench::runEvents(300, 5);
    const Phase switching = meters.stop();

    // ---- scroll ----
    const qreal switchedHeight = page->property("contentHeight").toReal();
    const qreal bottom = switchedHeight - page->height();
    int steps = 0;
    int mostMade = 0;
    int lastFilm = -1;
    int lastChannel = -1;
    qreal deepest = 0;
    const auto scrollTo = [&](qreal y) {
        stepAndWaitForFrame(meters, [&, y] { page->setProperty("contentY", y); });
        const Tiles now = countTiles(view.rootObject());
        mostMade = std::max(mostMade, now.existing);
        lastFilm = std::max(lastFilm, now.lastFilm);
        lastChannel = std::max(lastChannel, now.lastChannel);
        deepest = std::max(deepest, page->property("contentY").toReal());
        ++steps;
    };
    meters.start();
    for (qreal y = 120; y < bottom; y += 120)
        scrollTo(y);
    scrollTo(bottom);
    for (qreal y = bottom - 120; y > 0; y -= 120)
        scrollTo(y);
    scrollTo(0);
    ZapBench::runEvents(500, 5);
    const Phase scroll = meters.stop();
    const int scrollSteps = steps;

    // ---- jump (the scroll bar dragged far at once) ----
    meters.start();
    for (const qreal share : { 0.33, 0.66, 1.0, 0.5, 0.0 }) {
        scrollTo(qRound(bottom * share));
        ZapBench::runEvents(300, 5);
    }
    const Phase jump = meters.stop();

    const auto report = [&](const char *name, const Phase &phase) {
        out << "  " << name << ": longest main-thread event " << QString::number(phase.eventMs, 'f', 1)
            << " ms (target <= " << kTargetMs << "), longest heartbeat gap " << phase.heartbeatLessRendererMs
            << " ms (" << phase.heartbeatMs << " ms with the waits for the renderer and for a core), longest gap between frames "
            << phase.frameGapMs << " ms" << Qt::endl;
    };
    out << "  open: first found tiles on screen after " << shownMs << " ms; " << opened.made
        << " tiles made (" << opened.found << " found), " << opened.pictures << " pictures shown" << Qt::endl;
    report("open", open);
    report("switch", switching);
    out << "  scroll: " << scrollSteps << " steps of 120 pt over " << qRound(bottom)
        << " pt and back; at most " << mostMade << " of " << entries.total()
        << " tiles made; last film row shown " << lastFilm << ", last channel row shown " << lastChannel
        << Qt::endl;
    report("scroll", scroll);
    report("jump", jump);

    QStringList faults;
    if (!qFuzzyCompare(openedHeight, switchedHeight))
        faults << QStringLiteral("the page is %1 pt long after switching back, %2 pt after opening")
                      .arg(qRound(switchedHeight))
                      .arg(qRound(openedHeight));
    if (!shown || opened.made == 0 || opened.found == 0)
        faults << QStringLiteral("no found tile after opening");
    if (opened.pictures == 0)
        faults << QStringLiteral("no picture shown");
    if (!switchedBack)
        faults << QStringLiteral("the long list did not come back after switching");
    if (bottom <= page->height() || deepest < bottom - 1)
        faults << QStringLiteral("the page was not scrolled through the list");
    if (lastFilm != entries.films - 1 || lastChannel != entries.channels - 1)
        faults << QStringLiteral("the last tiles were never made");
    // A window and a screen before and after it hold about a hundred tiles.
    if (mostMade > 150)
        faults << QStringLiteral("the tiles are not made lazily");
    for (const QString &fault : faults)
        out << "  fault: " << fault << Qt::endl;
    bool met = true;
    for (const Phase &phase : { open, switching, scroll, jump })
        met = met && phase.eventMs <= kTargetMs && phase.heartbeatLessRendererMs <= kTargetMs;
    out << (met ? "target met" : "target missed") << Qt::endl;
    if (!faults.isEmpty())
        return 2;
    return smoke || met ? 0 : 1;
}
