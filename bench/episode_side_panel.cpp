// Main-thread stall of the episode player's series side panel over a large
// series: 30 seasons of 50 episodes. The panel opens beside the picture,
// its episode list scrolls from top to bottom in steps, and the season
// chips switch between seasons. For each step it measures the longest
// single step of the program's own main-thread work (one event, or the
// change itself, less the thread's waits for the render thread's previous
// frame and for a core: see RendererWaits) until the frame showing it is
// swapped, and beside it the
// stall meter's heartbeat gap, which also counts the time a busy machine
// keeps the thread from running. A step lasts until the view has settled
// (nothing left to make, no frame for a while), so work a panel spreads over
// later frames is counted too. Target: no step over 16 ms (after one
// warm-up round). Opening includes compiling the panel's QML the first time.
//
//   bench_episode_side_panel [--rounds N] [--smoke]
//
// Runs on the platform Qt picks (QT_QPA_PLATFORM; offscreen in the smoke run).
#include "BenchHome.h"
#include "RendererWaits.h"
#include "ZapBench.h"
#include "app/screens/episodes/EpisodePlayerController.h"
#include "app/shell/ApplicationQmlTypes.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <memory>

namespace {

constexpr qint64 kStallTargetMs = 16;

Series largeSeries(int seasons, int episodes)
{
    Series series;
    series.id = QStringLiteral("9000");
    series.streamId = 9000;
    series.name = QStringLiteral("Uzun Dizi");
    series.plot = QStringLiteral("A long series for the side panel benchmark.");
    series.genre = QStringLiteral("Drama");
    series.cast = QStringLiteral("Ada Yılmaz, Bora Kaya, Cem Demir, Deniz Ak");
    QList<Season> list;
    for (int s = 1; s <= seasons; ++s) {
        Season season;
        season.id = QString::number(s);
        season.seasonNumber = s;
        QList<Episode> rows;
        for (int e = 1; e <= episodes; ++e) {
            Episode episode;
            episode.id = QString::number(s * 1000 + e);
            episode.num = e;
            episode.title = QStringLiteral("Episode title %1 of season %2").arg(e).arg(s);
            episode.info = EpisodeInfo();
            episode.info->duration = QStringLiteral("00:42:00");
            rows.append(episode);
        }
        season.episodes = rows;
        list.append(season);
    }
    series.seasons = list;
    return series;
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, atoi(argv[++i]));
    }
    if (smoke)
        rounds = 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    BenchHome::isolateUserFolders(home.path());

    ZapBench::TimedApplication app(argc, argv);
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();

    const Series series = largeSeries(30, 50);
    EpisodePlayerController controller;
    controller.open(series.seasons->first().episodes->first(), series.seasons->first(), series);
    controller.selectSeason(1);

    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(360, 800);
    view.setColor(Qt::black);
    QQmlIncubationController *incubation = view.engine()->incubationController();
    BenchRenderer::RendererWaits rendererWaits(&view);
    app.leaveOutWaits([&rendererWaits](qint64 from, qint64 to) { return rendererWaits.takeWithin(from, to); });
    ZapBench::StallMeter meter;
    // Set on the render thread (frameSwapped is emitted there), read here.
    std::atomic<bool> swapped = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    std::vector<double> heartbeats;
    // The panel is whole once it has made all of its blocks (a panel that
    // makes everything at once has no such property).
    const auto whole = [&] {
        const QVariant ready = view.rootObject() ? view.rootObject()->property("complete") : QVariant();
        return !ready.isValid() || ready.toBool();
    };
    const auto measure = [&](const std::function<void()> &change) {
        swapped = false;
        meter.reset();
        app.resetSteps();
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer own;
        own.start();
        change();
        app.note(own.nsecsElapsed());
        view.update();
        while (!swapped && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        // A panel may make its content over several frames: the step is
        // over only when the panel says it is whole, no object is still
        // being made and a frame has shown the last of it, so every piece of
        // that work is counted here and none spills into the next step.
        const auto settled = [&] {
            return (!incubation || incubation->incubatingObjectCount() == 0) && whole();
        };
        while (clock.elapsed() < 5000) {
            if (settled()) {
                swapped = false;
                view.update();
                while (!swapped && clock.elapsed() < 5000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                if (settled())
                    break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        ZapBench::runEvents(6, 1);
        heartbeats.push_back(double(meter.longestMs()));
        return app.longestStepMs();
    };

    view.show();
    ZapBench::runEvents(300, 5);
    // In the application the window has drawn other screens before the
    // player opens, so the renderer has made its programs for text and for
    // plain, rounded, outlined and shaded rectangles. A fresh window makes
    // them with its first such frame, on a software renderer for hundreds
    // of milliseconds that the main thread spends waiting for the render
    // thread; that would be charged to the panel, so the window draws those
    // kinds of items once (plain Qt Quick, nothing of the panel) first.
    {
        QQmlComponent warmUp(view.engine());
        warmUp.setData(R"(
            import QtQuick
            Column {
                Rectangle { width: 60; height: 30; radius: 8; color: "gray"; border.width: 1; border.color: "white" }
                Rectangle { width: 60; height: 30; gradient: Gradient { GradientStop { position: 0; color: "red" } GradientStop { position: 1; color: "blue" } } }
                Text { text: "Aa 07"; font.bold: true; color: "white" }
                Text { text: "Aa 07"; font.family: "monospace"; renderType: Text.QtRendering; color: "white" }
            })",
            QUrl());
        std::unique_ptr<QObject> made(warmUp.create());
        auto *item = qobject_cast<QQuickItem *>(made.get());
        if (!item)
            qFatal("bench_episode_side_panel: the warm-up scene did not load: %s", qPrintable(warmUp.errorString()));
        item->setParentItem(view.contentItem());
        swapped = false;
        view.update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ZapBench::runEvents(300, 5);
    }
    std::vector<double> opening;
    const double openGap = measure([&] {
        view.setInitialProperties({ { QStringLiteral("controller"), QVariant::fromValue(&controller) } });
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Episodes/EpisodeSidePanelFrame.qml")));
    });
    if (view.status() != QQuickView::Ready || !view.rootObject())
        qFatal("bench_episode_side_panel: the side panel did not load");
    if (!whole())
        qFatal("bench_episode_side_panel: the side panel was not whole within 5 s");
    const QString openingStep = app.longestStep();
    // The step leaves out the main thread's waits for the render thread (a
    // sync waits for the frame before to be swapped) and for a core; the
    // wall time with them and the CPU time are printed beside it.
    const double openingWithWaits = app.longestStepWithWaitsMs();
    const double openingCpu = app.longestStepCpuMs();
    const QString openingCpuStep = app.longestCpuStep();
    opening.push_back(openGap);
    auto *list = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("episodeRows"));
    if (!list)
        qFatal("bench_episode_side_panel: no episode list");

    std::vector<double> scrolling, seasons, idle;
    for (int round = 0; round <= rounds; ++round) { // round 0 warms up
        for (int season = 1; season <= 30; season += smoke ? 29 : 1) {
            ZapBench::runEvents(20, 5);
            const double baseline = measure([] {});
            const double chip = measure([&] { controller.selectSeason(season); });
            if (round > 0) {
                idle.push_back(baseline);
                seasons.push_back(chip);
            }
            const double end = list->property("contentHeight").toDouble();
            for (double y = 0; y < end; y += 240) {
                const double gap = measure([&] { list->setProperty("contentY", y); });
                if (round > 0)
                    scrolling.push_back(gap);
            }
        }
    }

    QTextStream out(stdout);
    const auto worstOf = [](const std::vector<double> &values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    out << QStringLiteral("opening the panel: longest main-thread step %1 (%2)\n")
               .arg(ZapBench::range(opening), openingStep.isEmpty() ? QStringLiteral("the change itself") : openingStep);
    out << QStringLiteral("opening the panel: %1 ms with the waits for the renderer and for a core\n")
               .arg(openingWithWaits, 0, 'f', 1);
    out << QStringLiteral("opening the panel: longest main-thread CPU step %1 ms (%2)\n")
               .arg(openingCpu, 0, 'f', 1)
               .arg(openingCpuStep.isEmpty() ? QStringLiteral("the change itself") : openingCpuStep);
    out << QStringLiteral("season chip: longest main-thread step %1\n").arg(ZapBench::range(seasons));
    out << QStringLiteral("scrolling (240-point steps): longest main-thread step %1\n")
               .arg(ZapBench::range(scrolling));
    out << QStringLiteral("idle baseline (a frame, no change): longest main-thread step %1\n")
               .arg(ZapBench::range(idle));
    out << QStringLiteral("heartbeat gaps of every step (machine load included): %1\n")
               .arg(ZapBench::range(heartbeats));
    const double worst = std::max({ worstOf(opening), worstOf(seasons), worstOf(scrolling) });
    out << QStringLiteral("episode side panel, 30 seasons x 50 episodes: largest main-thread step %1 ms "
                          "(target: at most %2 ms)\n")
               .arg(worst, 0, 'f', 0)
               .arg(kStallTargetMs);
    out.flush();
    return smoke || worst <= kStallTargetMs ? 0 : 1;
}
