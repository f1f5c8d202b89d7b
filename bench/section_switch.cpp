// Main-thread stall of a section switch in the main window.
//
// Shows the main navigation (shell, bottom bar, overlay) in a 1280 x 800
// window and switches through every section and section page in turn, then
// opens and closes a film page. For each switch it measures, with the stall
// meter's 5 ms heartbeat on the main thread, the longest main-thread gap
// from the write to the navigation state until the frame showing the new
// screen is swapped, and the time to that frame. The first round is the
// first opening of each section and page after login (its QML types loaded
// and compiled, its services made): target at most 100 ms of main-thread
// work each (the most CPU time the thread spends between two beats; the
// gaps, which also hold its waits for other threads, are printed beside
// it). Later rounds: no gap over 16 ms, their work printed beside it. The
// gaps are less the main thread's waits for the renderer's previous frame
// and for a core other threads hold (RendererWaits; the largest gap with
// them is printed too).
// The same gap over an equal stretch without any switch is printed beside
// it: on a busy machine that baseline is the floor, and the switch's own
// cost is what lies above it.
// Between rounds the window rests for 2.5 s, as when the user looks at a
// screen: long enough for the script garbage collection the window runs
// once it has been quiet for 2 s after a change of screen (QuietCollector).
//
//   bench_section_switch [--rounds N] [--scale F] [--just-loaded] [--smoke]
//
// The active playlist holds a catalogue of 45,000 channels, 150,000 films
// and 20,000 series times F (default 1; 0 for none; 0.01 in the smoke run),
// written to its cache and indexes before the window shows, as after a
// login's download. With --just-loaded the window shows while the indexes
// are still being built, as right after a login, so the first openings
// meet a catalogue that has only just arrived. Runs on the platform Qt picks (QT_QPA_PLATFORM;
// offscreen in the smoke run).
#include "EventWaits.h"
#include "BenchHome.h"
#include "RendererWaits.h"
#include "ZapBench.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "app/shell/startup/MediaBackendWarmUp.h"
#include "shared/persistence/StorageService.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <map>

namespace {

constexpr qint64 kStallTargetMs = 16;
constexpr qint64 kFirstOpeningTargetMs = 100;

struct Switch
{
    QString name;
    std::function<void(NavigationManager &)> apply;
};

std::vector<Switch> switches()
{
    std::vector<Switch> all;
    for (const NavigationItem item : allNavigationItems)
        all.push_back({ toRaw(item), [item](NavigationManager &n) { n.setSelectedItem(item); } });
    Movie movie;
    movie.id = QStringLiteral("1");
    movie.name = QStringLiteral("A film");
    all.push_back(
        { QStringLiteral("film page"), [movie](NavigationManager &n) { n.setPresentedMovie(movie); } });
    all.push_back({ QStringLiteral("film page closed"), [](NavigationManager &n) { n.dismissMovie(); } });
    return all;
}

template<typename T> QList<T> records(int count, int categories, const QString &kind)
{
    QList<T> list;
    list.reserve(count);
    for (int i = 1; i <= count; ++i) {
        T item;
        item.id = QString::number(i);
        item.num = i;
        item.streamId = i;
        item.name = QStringLiteral("%1 %2").arg(kind).arg(i);
        item.categoryId = QString::number(i % categories + 1);
        list.append(item);
    }
    return list;
}

QList<Category> categories(int count, Category::CategoryType type)
{
    QList<Category> list;
    for (int i = 1; i <= count; ++i)
        list.append(Category { QString::number(i), QString::number(i), QStringLiteral("Category %1").arg(i),
            std::nullopt, type });
    return list;
}

// An active playlist whose cache and indexes hold the catalogue, as a
// login's download leaves them.
void seedCatalogue(double scale, bool waitForIndexes)
{
    StorageService &storage = StorageService::shared();
    const Playlist playlist = BenchHome::activateSilentAccount(storage);
    if (scale <= 0)
        return;
    const auto sized = [scale](int count) { return std::max(1, int(count * scale)); };
    storage.saveLiveData(records<Channel>(sized(45000), 120, QStringLiteral("Channel")),
        categories(120, Category::CategoryType::channel), playlist, true);
    storage.saveMovieData(records<Movie>(sized(150000), 80, QStringLiteral("Film")),
        categories(80, Category::CategoryType::movie), playlist, true);
    storage.saveSeriesData(records<Series>(sized(20000), 40, QStringLiteral("Series")),
        categories(40, Category::CategoryType::series), playlist, true);
    if (waitForIndexes)
        storage.waitForIndexRebuilds(600000);
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    bool justLoaded = false;
    int rounds = 20;
    double scale = -1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg == "--just-loaded")
            justLoaded = true;
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, atoi(argv[++i]));
        else if (arg == "--scale" && i + 1 < argc)
            scale = std::max(0.0, atof(argv[++i]));
    }
    if (smoke)
        rounds = 2;
    if (scale < 0)
        scale = smoke ? 0.01 : 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user folders of this run only: no playlist, nothing refreshed.
    QTemporaryDir home;
    BenchHome::isolateUserFolders(home.path());
    // As the application chooses it.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");

    QGuiApplication app(argc, argv);
    seedCatalogue(scale, !justLoaded);
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Shell/MainNavigationView.qml")));
    if (view.status() != QQuickView::Ready || !view.rootObject())
        qFatal("bench_section_switch: the main navigation did not load");
    auto *navigation = view.rootObject()->property("navigation").value<NavigationManager *>();
    if (!navigation)
        qFatal("bench_section_switch: no navigation state");
    view.show();
    ZapBench::runEvents(500, 5);
    // The application starts this once its first frame is shown.
    MediaBackendWarmUp::start();

    // Set on the render thread (frameSwapped is emitted there), read here.
    std::atomic<bool> swapped = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    std::map<QString, std::vector<double>> stalls, frames, works;
    std::map<QString, double> firstStall, firstFrame, firstSettle, firstWork;
    // After a first opening's frame the screen may still be loading its
    // data (reading an index, publishing a first page): the longest gap
    // while it settles is kept apart. Right after a login that can take the
    // indexes' build.
    const int settleMs = smoke ? 0 : justLoaded ? 4000 : 600;
    const int restMs = 2500;
    std::vector<double> idle;
    const std::vector<Switch> all = switches();
    ZapBench::StallMeter meter;
    BenchRenderer::RendererWaits rendererWaits(&view);
    meter.leaveOutWaits([&rendererWaits](qint64 from, qint64 to) { return rendererWaits.takeWithin(from, to); });
    // The longest gap as measured, with the waits for the renderer and for
    // a core.
    double longestWithWaits = 0;
    // The longest gap from now until a frame shows what `change` did, less
    // the waits.
    // `workMs`: the most main-thread work between two beats meanwhile.
    const auto measure = [&](const std::function<void()> &change, double *frameMs, double *workMs) {
        swapped = false;
        meter.reset();
        QElapsedTimer clock;
        clock.start();
        change();
        view.update();
        BenchEvents::waitUntil([&] { return bool(swapped); }, 5000);
        *frameMs = clock.nsecsElapsed() / 1e6;
        // The gap still open when the frame came counts too.
        ZapBench::runEvents(6, 1);
        longestWithWaits = std::max(longestWithWaits, double(meter.longestMs()));
        *workMs = meter.mostWorkMs();
        return double(meter.longestCountedMs());
    };
    for (int round = 0; round <= rounds; ++round) { // round 0: the first openings
        for (const Switch &step : all) {
            ZapBench::runEvents(30, 5); // idle between switches
            double frameMs = 0, workMs = 0, idleWorkMs = 0;
            const double baseline = measure([] {}, &frameMs, &idleWorkMs);
            ZapBench::runEvents(30, 5);
            const double gap = measure([&] { step.apply(*navigation); }, &frameMs, &workMs);
            if (round == 0) {
                firstStall[step.name] = gap;
                firstFrame[step.name] = frameMs;
                firstWork[step.name] = workMs;
                meter.reset();
                ZapBench::runEvents(settleMs, 5);
                firstSettle[step.name] = double(meter.longestCountedMs());
                firstWork[step.name] = std::max(firstWork[step.name], meter.mostWorkMs());
                continue;
            }
            idle.push_back(baseline);
            stalls[step.name].push_back(gap);
            frames[step.name].push_back(frameMs);
            works[step.name].push_back(workMs);
        }
        ZapBench::runEvents(smoke ? 0 : restMs, 5);
    }

    QTextStream out(stdout);
    double worstFirst = 0, worstFirstWork = 0;
    for (const Switch &step : all) {
        worstFirst = std::max({ worstFirst, firstStall[step.name], firstSettle[step.name] });
        worstFirstWork = std::max(worstFirstWork, firstWork[step.name]);
        out << QStringLiteral("%1: first opening, longest main-thread gap %2 ms; frame after %3 ms; "
                              "then %4 ms while it settled (%5 ms); most main-thread work between "
                              "two beats %6 ms\n")
                   .arg(step.name, -18)
                   .arg(firstStall[step.name], 0, 'f', 0)
                   .arg(firstFrame[step.name], 0, 'f', 0)
                   .arg(firstSettle[step.name], 0, 'f', 0)
                   .arg(settleMs)
                   .arg(firstWork[step.name], 0, 'f', 0);
    }
    double worst = 0;
    for (const Switch &step : all) {
        const auto &s = stalls[step.name];
        const auto &w = works[step.name];
        worst = std::max(worst, *std::max_element(s.begin(), s.end()));
        out << QStringLiteral("%1: longest main-thread gap %2; frame after %3; most work between two beats %4\n")
                   .arg(step.name, -18)
                   .arg(ZapBench::range(s), ZapBench::range(frames[step.name]), ZapBench::range(w));
    }
    const auto over = [](const std::vector<double> &gaps) {
        return std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > kStallTargetMs; });
    };
    qsizetype switchesOver = 0, count = 0;
    for (const auto &[name, gaps] : stalls) {
        switchesOver += over(gaps);
        count += qsizetype(gaps.size());
    }
    out << QStringLiteral("idle baseline (a frame, no switch): longest main-thread gap %1\n")
               .arg(ZapBench::range(idle));
    out << QStringLiteral("gaps over %1 ms: %2 of %3 switches, %4 of %5 idle frames\n")
               .arg(kStallTargetMs)
               .arg(switchesOver)
               .arg(count)
               .arg(over(idle))
               .arg(idle.size());
    out << QStringLiteral("section switch: largest main-thread gap %1 ms over %2 rounds of %3 switches "
                          "(target: at most %4 ms; %5 ms with the waits for the renderer and for a core)\n")
               .arg(worst, 0, 'f', 0)
               .arg(rounds)
               .arg(all.size())
               .arg(kStallTargetMs)
               .arg(longestWithWaits, 0, 'f', 0);
    out << QStringLiteral("first openings: most main-thread work between two beats %1 ms (target: at most "
                          "%2 ms); largest main-thread gap %3 ms, with the waits for other threads\n")
               .arg(worstFirstWork, 0, 'f', 0)
               .arg(kFirstOpeningTargetMs)
               .arg(worstFirst, 0, 'f', 0);
    out.flush();
    return smoke || (worst <= kStallTargetMs && worstFirstWork <= kFirstOpeningTargetMs) ? 0 : 1;
}
