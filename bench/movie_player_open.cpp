// Opening the film player to its first frame: the film page's play button
// hands a film to the player screen, which is made, builds the film's
// address and starts it on the engine of the settings. Measured from the
// moment the screen starts to be made to the first frame of the film served
// by the loopback demo provider: the platform engine's first decoded frame
// reaching its video sink, libmpv's first frame drawn into its view. Each
// open makes a new screen and takes it down afterwards, as leaving the
// player does. Per engine: median, minimum and maximum. Target: at most
// 300 ms (the median).
//
//   bench_movie_player_open [--opens N] [--smoke]
//
// With BENCH_TRACE set it also prints how long making the screen took (the
// part of each figure spent before the engine is asked to play).
//
// Needs a display with OpenGL for libmpv's view (QT_QPA_PLATFORM=xcb under
// Xvfb); the smoke run opens once per engine.
#include "PlayerFrameBench.h"
#include "ZapBench.h"
#include "app/playback/PlaybackCoordinator.h"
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

// A film of the demo provider; it serves the same test film under any id.
Movie demoMovie(int number)
{
    Movie movie;
    movie.id = QString::number(70000 + number);
    movie.streamId = 70000 + number;
    movie.name = QStringLiteral("Demo film %1").arg(number);
    movie.containerExtension = QStringLiteral("mp4");
    return movie;
}

} // namespace

int main(int argc, char **argv)
{
    const PlayerFrameBench::Rounds rounds = PlayerFrameBench::parseRounds(argc, argv, "--opens");
    const bool smoke = rounds.smoke;
    const int opens = rounds.count;
    QTemporaryDir home;
    PlayerFrameBench::prepareProcess(home);
    ZapBench::TimedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && smoke) {
        out << "film player open: needs a display with OpenGL; nothing measured" << Qt::endl;
        return 0;
    }
    PlayerFrameBench::registerPlayerTypes();

    PlayerFrameBench::DemoPlaylist demo;
    if (!demo.start()) {
        out << "the demo provider cannot listen" << Qt::endl;
        return 2;
    }

    bool allMet = true;
    int filmNumber = 0;
    for (const auto &engine : PlayerFrameBench::kEngines) {
        PlayerFrameBench::useEngine(engine.setting);
        NavigationManager navigation;
        QObject lifetime;
        PlayerFrameBench::FirstFrame frame(engine.kind, &lifetime);
        std::vector<double> times;
        // The first open of each engine also makes the engine itself; it is
        // reported apart from the others.
        std::optional<double> firstOpen;
        for (int i = 0; i <= opens; ++i) {
            const Movie movie = demoMovie(++filmNumber);
            auto view = std::make_unique<QQuickView>();
            ApplicationQmlTypes::prepareEngine(*view->engine());
            view->setResizeMode(QQuickView::SizeRootObjectToView);
            view->resize(1280, 800);
            view->show();
            ZapBench::runEvents(300, 5);

            frame.arm();
            view->setInitialProperties({ { QStringLiteral("navigation"), QVariant::fromValue(&navigation) },
                { QStringLiteral("movie"), QVariant::fromValue(movie) } });
            view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Player/MoviePlayerView.qml")));
            if (view->status() != QQuickView::Ready)
                qFatal("bench_movie_player_open: the film player did not load");
            if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                out << "made in " << frame.sinceArm() << " ms" << Qt::endl;
            const std::optional<double> shown = frame.wait();
            if (!shown) {
                out << toRaw(engine.kind) << ": open " << i + 1 << " showed no frame in 15 s" << Qt::endl;
                allMet = false;
            } else {
                if (PlaybackCoordinator::shared().activeKind() != engine.kind)
                    out << toRaw(engine.kind) << ": open " << i + 1 << " played on another engine"
                        << Qt::endl;
                if (i == 0)
                    firstOpen = shown;
                else
                    times.push_back(*shown);
            }
            // Leaving the player: the screen goes, the engine stops.
            view.reset();
            ZapBench::runEvents(700, 5);
        }
        if (firstOpen)
            out << QStringLiteral("film player open to first frame, %1, engine made on the way: %2 ms\n")
                       .arg(toRaw(engine.kind))
                       .arg(*firstOpen, 0, 'f', 1);
        if (times.empty())
            continue;
        const double median = ZapBench::median(times);
        allMet = allMet && median <= kTargetMs;
        out << QStringLiteral(
            "film player open to first frame, %1: %2 over %3 opens (target: at most %4 ms)\n")
                   .arg(toRaw(engine.kind), ZapBench::range(times))
                   .arg(times.size())
                   .arg(kTargetMs, 0, 'f', 0);
        out.flush();
    }
    demo.stop();
    return smoke || allMet ? 0 : 1;
}
