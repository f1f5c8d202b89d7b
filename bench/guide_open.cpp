// Opening and scrolling the programme guide over a large guide.
//
// Fills the active playlist's channel index with 3,000 channels and serves
// a 3,000-channel, 7-day XMLTV guide (about 500,000 programmes, starting
// yesterday) as the custom guide. In a 1280 x 800 window the guide screen is
// visited once, which reads the guide (kept by the guide service and written
// to its disk cache), and left; then it is opened again and measured:
// - the time from opening until every row of the first screen shows
//   programmes (target: at most 300 ms);
// - the stall meter's longest main-thread gap while the grid is scrolled
//   down through every page and sideways across the day, one step per frame
//   (target: no gap over 16 ms), less the time the main thread waits for the
//   render thread to finish drawing the frame before (RendererWaits) or,
//   ready to run, for a core the rasteriser's threads hold (on this machine
//   the drawing is software's and shares the two cores); the gap with those
//   waits is printed beside it;
// - resident memory with the guide open, above the idle program (its window
//   drawn, no guide read yet; target: at most 200 MB).
// Each figure is printed with its target; the program fails when one is
// missed.
//
//   bench_guide_open [--smoke]
//
// GUIDE_BENCH_SHOTS=<prefix> saves the window as drawn, once the first
// screen shows programmes (<prefix>-open.png) and, after the measurements,
// with the timeline scrolled to the current hour (<prefix>-now.png): for
// comparing what the guide shows before and after a change to its drawing.
//
// GUIDE_BENCH_TRACE=1 also prints the main thread's long events, the heap
// at each step and what the rows hold; with GUIDE_BENCH_QUICK_EXIT=1 as well
// the program ends at once after the last figure (a heap profiler then
// reports what was held at that point as not freed).
#include "BenchHome.h"
#include "RendererWaits.h"
#include "ZapBench.h"
#include "app/screens/guide/EPGScreenController.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "bench/generator/BenchGenerator.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/providers/XMLTVService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUuid>

#include <time.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Besides running the program, measures the longest CPU time the main
// thread spends on one event (events of other threads are not counted): the stall meter's gaps also count the
// moments other programs keep the thread waiting, this counts only the guide's work.
class CpuTimedApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Only the main thread's events: the guide's disk writes and the
        // page reads run on threads of their own.
        if (QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        if (m_depth++ > 0) {
            const bool handled = QGuiApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        const qint64 start = BenchEvents::threadCpuNs();
        const bool handled = QGuiApplication::notify(receiver, event);
        --m_depth;
        const qint64 spent = BenchEvents::threadCpuNs() - start;
        if (spent > 10000000 && qEnvironmentVariableIsSet("GUIDE_BENCH_TRACE"))
            fprintf(stderr, "long event: %.1f ms, type %d, receiver %s\n", spent / 1e6, int(event->type()),
                receiver->metaObject()->className());
        m_longestNs = std::max(m_longestNs, spent);
        return handled;
    }

    double longestEventMs() const { return m_longestNs / 1e6; }
    void reset() { m_longestNs = 0; }

private:
    int m_depth = 0;
    qint64 m_longestNs = 0;
};

constexpr qint64 kFirstScreenTargetMs = 300;
constexpr qint64 kStallTargetMs = 16;
constexpr double kMemoryTargetMB = 200;

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// With GUIDE_BENCH_TRACE set: how much of the heap is in use at `moment`,
// and how much is free but kept by the allocator.
void traceHeap(const char *moment)
{
#if defined(__GLIBC__)
    if (!qEnvironmentVariableIsSet("GUIDE_BENCH_TRACE"))
        return;
    const struct mallinfo2 info = mallinfo2();
    fprintf(stderr, "heap %s: %.1f MB in use, %.1f MB free in the heap, %.1f MB mapped apart\n", moment,
        info.uordblks / 1048576.0, info.fordblks / 1048576.0, info.hblkhd / 1048576.0);
#else
    Q_UNUSED(moment);
#endif
}

// Handles the events that have come, for up to `ms`, and deletes the
// objects whose deletion was deferred: outside a running event loop (as in
// this program's own loops) Qt leaves those for the loop to come, and the
// guide's rows, which leave such objects behind when they scroll away, would
// pile up as no running program lets them.
void pumpEvents(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void runEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        pumpEvents(5);
}

double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

QList<Channel> makeChannels(int count)
{
    QList<Channel> channels;
    channels.reserve(count);
    for (int i = 0; i < count; ++i) {
        Channel channel;
        channel.id = QStringLiteral("m3u_%1").arg(i);
        channel.num = i + 1;
        channel.name = QStringLiteral("Channel %1").arg(i + 1);
        channel.streamType = QStringLiteral("live");
        channel.categoryId = QString::number(i % 20 + 1);
        channel.categoryName = QStringLiteral("Category %1").arg(i % 20 + 1);
        channel.epgChannelId = BenchGenerator::channelEpgId(i);
        channels.append(channel);
    }
    return channels;
}

// True when every row that the list shows in full has programmes.
bool firstScreenFilled(EPGScreenController &controller, int rows)
{
    EPGGridModel *grid = controller.grid();
    if (grid->rowCount() < rows)
        return false;
    for (int row = 0; row < rows; ++row) {
        if (grid->data(grid->index(row), EPGGridModel::FilledHoursRole).toInt() == 0)
            return false;
    }
    return true;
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

    CpuTimedApplication app(argc, argv);
    const int channelCount = smoke ? 200 : 3000;
    const int days = smoke ? 2 : 7;
    QTextStream out(stdout);

    StorageService &storage = StorageService::shared();
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Bench");
    playlist.isActive = true;
    playlist.createdAt = QDateTime::currentDateTimeUtc();
    playlist.playlistType = PlaylistType::m3u;
    playlist.m3uURL = QStringLiteral("http://127.0.0.1:9/playlist.m3u");
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);

    const QString guidePath = home.filePath(QStringLiteral("xmltv.xml.gz"));
    BenchGenerator::writeXmltv(guidePath, channelCount, days, true, 6, QDate::currentDate().addDays(-1));
    StorageService::AppSettings settings = storage.loadSettings();
    settings.customXMLTVURL = QUrl::fromLocalFile(guidePath).toString();
    settings.useProviderXMLTV = false;
    storage.saveSettings(settings);

    const QList<Channel> channels = makeChannels(channelCount);
    ChannelIndexStore(*storage.channelIndexURL()).replaceAll(channels);

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();

    // The idle program: its window is up and drawn, its QML engine made,
    // and no guide has been read.
    NavigationManager navigation;
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setInitialProperties({ { QStringLiteral("navigation"), QVariant::fromValue(&navigation) } });
    const double bareMB = residentMB();
    view.show();
    runEvents(300);
    const double idleMB = residentMB();
    traceHeap("idle");

    const QUrl screenUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Guide/EPGView.qml"));
    const auto openScreen = [&]() -> std::pair<EPGScreenController *, QQuickItem *> {
        view.setSource(screenUrl);
        if (view.status() != QQuickView::Ready)
            return {};
        return { view.rootObject()->property("controller").value<EPGScreenController *>(),
            findItem(view.rootObject(), QStringLiteral("guideRows")) };
    };
    // Whether every row the list shows in full, below the hour header, has
    // programmes once the screen is laid out (the list then has room for
    // several rows); `shownRows` is how many that is.
    int shownRows = 0;
    const auto filled = [&](EPGScreenController &controller, QQuickItem &rows) {
        shownRows = int((rows.height() - 48) / EPGScreenController::rowHeight);
        return shownRows >= 3 && firstScreenFilled(controller, shownRows);
    };

    // The first visit reads the guide (its rows on screen ask for it) and
    // the guide service keeps it; the screen is then left. The measured
    // opening comes back to it, its data cached.
    QElapsedTimer reading;
    reading.start();
    {
        const auto [controller, rows] = openScreen();
        if (!controller || !rows) {
            QTextStream(stderr) << "guide screen did not load\n";
            return 1;
        }
        while (!filled(*controller, *rows) && reading.elapsed() < 300000)
            pumpEvents(20);
        if (!filled(*controller, *rows)) {
            QTextStream(stderr) << "the first visit showed no programmes\n";
            return 1;
        }
    }
    const qint64 readMs = reading.elapsed();
    view.setSource(QUrl());
    // Cached means written to the disk cache too, not still being written.
    XMLTVService::shared().waitForDiskWork();
    const qint64 storedMs = reading.elapsed();
    runEvents(300);
    const double cachedMB = residentMB();
    traceHeap("guide cached");

    ZapBench::StallMeter stalls;
    BenchRenderer::RendererWaits rendererWaits(&view);
    stalls.leaveOutWaits([&rendererWaits](qint64 from, qint64 to) { return rendererWaits.takeWithin(from, to); });
    app.reset();
    QElapsedTimer opening;
    opening.start();
    const qint64 openingCpuStart = BenchEvents::threadCpuNs();
    const auto [controller, rows] = openScreen();
    const qint64 madeMs = opening.elapsed();
    if (!controller || !rows) {
        QTextStream(stderr) << "guide screen did not load\n";
        return 1;
    }
    qint64 firstScreenMs = -1;
    qint64 listedMs = -1;
    while (opening.elapsed() < 10000) {
        pumpEvents(1);
        if (listedMs < 0 && controller->viewModel()->channelRowCount() > 0)
            listedMs = opening.elapsed();
        if (filled(*controller, *rows)) {
            firstScreenMs = opening.elapsed();
            break;
        }
    }
    const double firstScreenCpuMs = (BenchEvents::threadCpuNs() - openingCpuStart) / 1e6;
    runEvents(200);
    const qint64 openStallMs = stalls.longestMs();
    const qint64 openWorkMs = stalls.longestCountedMs();
    const QString shots = qEnvironmentVariable("GUIDE_BENCH_SHOTS");
    const auto saveShot = [&](const char *name) {
        if (shots.isEmpty())
            return;
        view.grabWindow().save(shots + QLatin1Char('-') + QLatin1String(name) + QStringLiteral(".png"));
        // The grab holds the main thread: let the stall meter see a frame
        // after it before it is reset.
        runEvents(100);
    };
    saveShot("open");
    traceHeap("first screen");

    // Down through every page (the last row asks for the next one), then
    // sideways across the day and back.
    stalls.reset();
    app.reset();
    auto *grid = rows->parentItem();
    int steps = 0;
    // With GUIDE_BENCH_TRACE set: the steps whose position change or whose
    // events after it (layout, drawing, loads landing) took over 16 ms.
    QElapsedTimer traceStep;
    const auto traceSlowStep = [&](const char *direction, int step, qint64 movedNs, qint64 eventsNs) {
        if (qEnvironmentVariableIsSet("GUIDE_BENCH_TRACE") && (movedNs > 16000000 || eventsNs > 16000000))
            fprintf(stderr, "slow step %s %d (%lld rows listed): moving %.1f ms, events after it %.1f ms\n",
                direction, step, qint64(controller->viewModel()->channelRowCount()), movedNs / 1e6,
                eventsNs / 1e6);
    };
    // Frames drawn while a row on screen still waited for its programmes
    // (its cells show the loading placeholder): read just before each frame
    // is handed to the renderer, when nothing else can land before it.
    int framesDrawn = 0;
    int framesWithLoadingRows = 0;
    const auto countLoadingRows = [&] {
        ++framesDrawn;
        const qreal top = rows->property("contentY").toReal();
        const qreal bottom = top + rows->height();
        const auto *content = rows->property("contentItem").value<QQuickItem *>();
        for (const QQuickItem *row : content->childItems()) {
            if (row->isVisible() && row->y() < bottom && row->y() + row->height() > top
                && row->property("loadingRow").toBool()) {
                ++framesWithLoadingRows;
                return;
            }
        }
    };
    const QMetaObject::Connection loadingWatch
        = QObject::connect(&view, &QQuickWindow::afterAnimating, &view, countLoadingRows, Qt::DirectConnection);
    qreal y = rows->property("contentY").toReal();
    QElapsedTimer scrolling;
    scrolling.start();
    while (scrolling.elapsed() < (smoke ? 5000 : 60000)) {
        const qreal bottom
            = rows->property("contentHeight").toReal() + rows->property("originY").toReal() - rows->height();
        if (y >= bottom && controller->viewModel()->channelRowCount() >= channelCount)
            break;
        y = std::min(bottom, y + 136);
        traceStep.start();
        rows->setProperty("contentY", y);
        const qint64 movedNs = traceStep.nsecsElapsed();
        pumpEvents(16);
        traceSlowStep("down", steps, movedNs, traceStep.nsecsElapsed() - movedNs);
        ++steps;
    }
    QObject::disconnect(loadingWatch);
    traceHeap("scrolled down");
    if (qEnvironmentVariableIsSet("GUIDE_BENCH_TRACE")) {
        auto *loader = controller->findChild<EPGProgrammeLoader *>();
        qsizetype rowsHeld = 0;
        qsizetype itemsHeld = 0;
        for (const Channel &channel : controller->viewModel()->channels()) {
            const qsizetype items = loader->state(channel.id).items.size();
            rowsHeld += items > 0;
            itemsHeld += items;
        }
        fprintf(stderr, "rows holding programmes: %lld, programmes held: %lld\n", qint64(rowsHeld),
            qint64(itemsHeld));
    }
    const qint64 verticalMs = stalls.longestMs();
    const qint64 verticalWorkMs = stalls.longestCountedMs();
    const double verticalCpuMs = app.longestEventMs();
    stalls.reset();
    app.reset();
    const qreal maxX = grid->property("maxScrollX").toReal();
    for (int pass = 0; pass < 2; ++pass) {
        for (qreal x = 0; x <= maxX; x += 88) {
            traceStep.start();
            grid->setProperty("scrollX", pass == 0 ? x : maxX - x);
            const qint64 movedNs = traceStep.nsecsElapsed();
            pumpEvents(16);
            traceSlowStep("across", steps, movedNs, traceStep.nsecsElapsed() - movedNs);
            ++steps;
        }
    }
    runEvents(200);
    const qint64 horizontalMs = stalls.longestMs();
    const qint64 horizontalWorkMs = stalls.longestCountedMs();
    const double horizontalCpuMs = app.longestEventMs();
    const double openMB = residentMB();
    traceHeap("guide open and scrolled");
    if (!shots.isEmpty()) {
        rows->setProperty("contentY", rows->property("originY"));
        grid->setProperty("scrollX", std::clamp(controller->nowOffset() - 300, 0.0, maxX));
        runEvents(300);
        saveShot("now");
    }
    if (qEnvironmentVariableIsSet("GUIDE_BENCH_TRACE")) {
        view.engine()->collectGarbage();
        runEvents(200);
        traceHeap("after a garbage collection");
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        fprintf(stderr, "resident after a garbage collection and a trim: %.0f MB\n", residentMB());
        if (qEnvironmentVariableIsSet("GUIDE_BENCH_QUICK_EXIT")) {
            fflush(stderr);
            _exit(3);
        }
    }

    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    const bool firstScreenMet = firstScreenMs >= 0 && firstScreenMs <= kFirstScreenTargetMs;
    const bool verticalMet = verticalWorkMs <= kStallTargetMs;
    const bool horizontalMet = horizontalWorkMs <= kStallTargetMs;
    const bool memoryMet = openMB - idleMB <= kMemoryTargetMB;
    out << "programme guide, " << channelCount << " channels x " << days << " days\n";
    out << "  first visit, the guide read: " << readMs << " ms; written to the disk cache: " << storedMs
        << " ms\n";
    out << "  first screen (" << shownRows << " rows) with programmes: " << firstScreenMs
        << " ms, target <= " << kFirstScreenTargetMs << " ms: " << verdict(firstScreenMet)
        << " (main-thread CPU " << qRound(firstScreenCpuMs) << " ms; screen made after " << madeMs
        << " ms, first page listed after " << listedMs << " ms)\n";
    out << "  open: longest main-thread gap " << openWorkMs << " ms (" << openStallMs
        << " ms with the waits for the renderer and for a core)\n";
    out << "  scroll down " << controller->viewModel()->channelRowCount() << " rows: longest main-thread gap "
        << verticalWorkMs << " ms, target <= " << kStallTargetMs << " ms: " << verdict(verticalMet) << " ("
        << verticalMs << " ms with the waits for the renderer and for a core; longest event " << verticalCpuMs
        << " ms CPU); frames showing a row still loading: " << framesWithLoadingRows << " of " << framesDrawn
        << "\n";
    out << "  scroll across the day: longest main-thread gap " << horizontalWorkMs << " ms, target <= "
        << kStallTargetMs << " ms: " << verdict(horizontalMet) << " (" << horizontalMs
        << " ms with the waits for the renderer and for a core; longest event " << horizontalCpuMs << " ms CPU)\n";
    out << "  memory: " << qRound(bareMB) << " MB before the window, idle with the window drawn "
        << qRound(idleMB) << " MB; guide read and cached " << qRound(cachedMB) << " MB (+"
        << qRound(cachedMB - idleMB) << "); guide screen open " << qRound(openMB) << " MB (+"
        << qRound(openMB - cachedMB) << " for the screen)\n";
    out << "  memory of the open guide above the idle program: +" << qRound(openMB - idleMB)
        << " MB, target <= " << kMemoryTargetMB << " MB: " << verdict(memoryMet) << "\n";
    Q_UNUSED(steps);
    if (smoke)
        return firstScreenMs >= 0 ? 0 : 1;
    return firstScreenMet && verticalMet && horizontalMet && memoryMet ? 0 : 1;
}
