// Next episode to its first frame in the episode player: the screen plays
// an episode of a series served by the loopback demo provider, then the
// next episode is started as the "n" key, the next-episode button and the
// end of the countdown start it. Measured from that call to the first frame
// of the new episode: the platform engine's first decoded frame reaching
// the stage's video sink, libmpv's first frame drawn into the stage. Per
// engine: median, minimum and maximum of the switches. Target: at most
// 300 ms (the median; the maximum is printed beside it).
//
//   bench_episode_next [--switches N] [--smoke]
//
// Needs a display with OpenGL for libmpv's view (QT_QPA_PLATFORM=xcb under
// Xvfb); the smoke run switches once per engine.
#include "PlayerFrameBench.h"
#include "ZapBench.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/screens/episodes/EpisodePlayerController.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextStream>

#include <clocale>

namespace {

constexpr double kTargetMs = 300;

Series demoSeries(int episodes)
{
    Season season;
    season.id = QStringLiteral("1");
    season.seasonNumber = 1;
    QList<Episode> list;
    for (int e = 1; e <= episodes; ++e) {
        Episode episode;
        episode.id = QString::number(50000 + e);
        episode.num = e;
        episode.containerExtension = QStringLiteral("mp4");
        list.append(episode);
    }
    season.episodes = list;
    Series series;
    series.id = QStringLiteral("77");
    series.streamId = 77;
    series.name = QStringLiteral("Demo");
    series.seasons = QList<Season> { season };
    return series;
}

} // namespace

int main(int argc, char **argv)
{
    const PlayerFrameBench::Rounds rounds = PlayerFrameBench::parseRounds(argc, argv, "--switches");
    const bool smoke = rounds.smoke;
    const int switches = rounds.count;
    QTemporaryDir home;
    PlayerFrameBench::prepareProcess(home);
    ZapBench::TimedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && smoke) {
        out << "episode next: needs a display with OpenGL; nothing measured" << Qt::endl;
        return 0;
    }
    PlayerFrameBench::registerPlayerTypes();

    PlayerFrameBench::DemoPlaylist demo;
    if (!demo.start()) {
        out << "the demo provider cannot listen" << Qt::endl;
        return 2;
    }

    const Series series = demoSeries(switches + 2);
    bool allMet = true;
    for (const auto &engine : PlayerFrameBench::kEngines) {
        PlayerFrameBench::useEngine(engine.setting);

        NavigationManager navigation;
        QQuickView view;
        ApplicationQmlTypes::prepareEngine(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.setInitialProperties({ { QStringLiteral("navigation"), QVariant::fromValue(&navigation) },
            { QStringLiteral("episode"), QVariant::fromValue(series.seasons->first().episodes->first()) },
            { QStringLiteral("season"), QVariant::fromValue(series.seasons->first()) },
            { QStringLiteral("series"), QVariant::fromValue(series) } });
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Episodes/EpisodePlayerView.qml")));
        if (view.status() != QQuickView::Ready)
            qFatal("bench_episode_next: the episode player did not load");
        view.show();
        auto *controller = qobject_cast<EpisodePlayerController *>(
            view.rootObject()->property("controller").value<QObject *>());

        PlayerFrameBench::FirstFrame frame(engine.kind, &view);
        // The first episode starts with the screen.
        frame.arm();
        frame.wait();
        std::vector<double> times;
        for (int i = 0; i < switches; ++i) {
            ZapBench::runEvents(1500, 5);
            frame.arm();
            controller->playNextEpisode();
            const std::optional<double> shown = frame.wait();
            if (!shown) {
                out << toRaw(engine.kind) << ": switch " << i + 1 << " showed no frame in 15 s" << Qt::endl;
                allMet = false;
                continue;
            }
            if (PlaybackCoordinator::shared().activeKind() != engine.kind)
                out << toRaw(engine.kind) << ": switch " << i + 1 << " played on another engine" << Qt::endl;
            times.push_back(*shown);
        }
        controller->leave();
        if (times.empty())
            continue;
        const double median = ZapBench::median(times);
        allMet = allMet && median <= kTargetMs;
        out << QStringLiteral(
            "next episode to first frame, %1: %2 over %3 switches (target: at most %4 ms)\n")
                   .arg(toRaw(engine.kind), ZapBench::range(times))
                   .arg(times.size())
                   .arg(kTargetMs, 0, 'f', 0);
        out.flush();
    }
    demo.stop();
    return smoke || allMet ? 0 : 1;
}
