// Opening the film player to its first frame: the film page's play button
// hands a film to the player screen, which is made, builds the film's
// address and starts it on the engine of the settings. Measured from the
// moment the screen starts to be made to the first frame of the film served
// by the loopback demo provider: the platform engine's first decoded frame
// reaching its video sink, libmpv's first frame drawn into its view. The
// screen is loaded into a page loader of a window that stays, as the main
// window loads its pages; each open makes a new screen and takes it down
// afterwards, as leaving the player does. Per engine: median, minimum and
// maximum. Target: at most 300 ms (the median).
//
//   bench_movie_player_open [--opens N] [--pause-ms MS] [--smoke]
//
// --pause-ms: time between leaving the player and opening the next film
// (default 1000; 6000 and more open libmpv on a new handle each time).
//
// With BENCH_TRACE set it also prints how long making the screen took (the
// part of each figure spent before the engine is asked to play) and, for
// libmpv, when the engine was asked to play and when the stream had loaded.
//
// Needs a display with OpenGL for libmpv's view (QT_QPA_PLATFORM=xcb under
// Xvfb); the smoke run opens once per engine.
#include "PlayerFrameBench.h"
#include "ZapBench.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextStream>

#include <clocale>

namespace {

constexpr double kTargetMs = 300;

// The window's page loader, loaded and emptied as the main window does.
const char *kHost = R"(
import QtQuick

Item {
    function open(url, properties) { page.setSource(url, properties) }
    function close() { page.source = "" }
    readonly property var loaded: page.item
    Loader {
        id: page
        anchors.fill: parent
    }
}
)";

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

// The steps of a libmpv open, in milliseconds after arm(): the engine
// asked to play (it starts buffering) and the stream loaded (its duration
// known). None for a step not reached.
class MPVSteps
{
public:
    explicit MPVSteps(QObject *context)
    {
        m_clock.start();
        MPVPlaybackService &engine = MPVPlaybackService::shared();
        QObject::connect(&engine, &MPVPlaybackService::isBufferingChanged, context, [this, &engine] {
            if (engine.isBuffering() && !m_asked)
                m_asked = since();
        });
        QObject::connect(&engine, &MPVPlaybackService::durationChanged, context, [this, &engine] {
            if (engine.duration() > 0 && !m_loaded)
                m_loaded = since();
        });
    }
    void arm()
    {
        m_armedAt = m_clock.nsecsElapsed();
        m_asked.reset();
        m_loaded.reset();
    }
    QString describe() const
    {
        const auto text = [](const std::optional<double> &ms) {
            return ms ? QString::number(*ms, 'f', 1) + QStringLiteral(" ms") : QStringLiteral("never");
        };
        return QStringLiteral("engine asked at %1, stream loaded at %2").arg(text(m_asked), text(m_loaded));
    }

private:
    double since() const { return (m_clock.nsecsElapsed() - m_armedAt) / 1e6; }

    QElapsedTimer m_clock;
    qint64 m_armedAt = 0;
    std::optional<double> m_asked;
    std::optional<double> m_loaded;
};

} // namespace

int main(int argc, char **argv)
{
    const PlayerFrameBench::Rounds rounds = PlayerFrameBench::parseRounds(argc, argv, "--opens");
    const bool smoke = rounds.smoke;
    const int opens = rounds.count;
    // The time between leaving the player and opening it again; past the
    // few seconds libmpv keeps a stopped handle, every open makes a new one.
    int pauseMs = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--pause-ms")
            pauseMs = std::max(1000, atoi(argv[i + 1]));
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

    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent host(view.engine());
    host.setData(kHost, QUrl(QStringLiteral("qrc:/bench/PageHost.qml")));
    view.setContent(QUrl(QStringLiteral("qrc:/bench/PageHost.qml")), &host, host.create());
    if (!view.rootObject())
        qFatal("bench_movie_player_open: %s", qPrintable(host.errorString()));
    view.resize(1280, 800);
    view.show();
    bool allMet = true;
    int filmNumber = 0;
    for (const auto &engine : PlayerFrameBench::kEngines) {
        PlayerFrameBench::useEngine(engine.setting);
        NavigationManager navigation;
        QObject lifetime;
        PlayerFrameBench::FirstFrame frame(engine.kind, &lifetime);
        const bool trace = qEnvironmentVariableIsSet("BENCH_TRACE");
        std::optional<MPVSteps> steps;
        if (trace && engine.kind == PlayerKind::mpv)
            steps.emplace(&lifetime);
        std::vector<double> times;
        // The first open of each engine also makes the engine itself; it is
        // reported apart from the others.
        std::optional<double> firstOpen;
        for (int i = 0; i <= opens; ++i) {
            const Movie movie = demoMovie(++filmNumber);
            ZapBench::runEvents(300, 5);

            frame.arm();
            if (steps)
                steps->arm();
            const QVariantMap properties { { QStringLiteral("navigation"), QVariant::fromValue(&navigation) },
                { QStringLiteral("movie"), QVariant::fromValue(movie) } };
            QMetaObject::invokeMethod(view.rootObject(), "open",
                Q_ARG(QVariant, QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Player/MoviePlayerView.qml"))),
                Q_ARG(QVariant, properties));
            if (!view.rootObject()->property("loaded").value<QObject *>())
                qFatal("bench_movie_player_open: the film player did not load");
            if (trace)
                out << "made in " << frame.sinceArm() << " ms" << Qt::endl;
            const std::optional<double> shown = frame.wait();
            if (steps)
                out << steps->describe() << ", first frame at " << shown.value_or(-1) << " ms" << Qt::endl;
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
            QMetaObject::invokeMethod(view.rootObject(), "close");
            ZapBench::runEvents(pauseMs - 300, 5);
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
                   .arg(QStringLiteral("%1 (%2 ms apart)").arg(times.size()).arg(pauseMs))
                   .arg(kTargetMs, 0, 'f', 0);
        out.flush();
    }
    demo.stop();
    return smoke || allMet ? 0 : 1;
}
