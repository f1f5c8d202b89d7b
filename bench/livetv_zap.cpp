// The live TV screen against the loopback demo provider.
//
// Zap: the next-channel action of the inline player, as the user presses
// it, through the screen's selection to the coordinator's `play` call and
// on to the first frame of the new channel. Printed per engine (the
// platform player and libmpv, each forced by the engine setting): the
// main-thread time from the press to the `play` call (target 16 ms) and the
// wall time from the press to the first frame (target 250 ms). libvlc's own
// buffering is measured by bench_zap_vlc and not targeted here.
//
// Scroll: the category rail and the channel column (the screen's QML over
// the screen's rows, with what the detail column reads of the screen on
// every change) are scrolled as a user does while the pages load: a fast
// touchpad swipe down, the scroll bar dragged to the end and held there
// until the whole catalogue is listed, and a swipe back up over all of it.
// Printed per phase: the longest main-thread event in wall time and in
// main-thread CPU time, and the longest gap of a 5 ms heartbeat. The target
// (no stall over 16 ms) is judged on the CPU time of the longest event,
// which the machine's other programs do not lengthen.
//
// --trace prints each zap's steps: the play call, the engine's load, the
// engine reporting the stream open (libmpv: file loaded; the platform
// player: playing) and the first frame. --engine platform|mpv runs one
// engine only, --no-scroll skips the scroll, --scroll-only runs only it;
// --mpv-option name=value adds a libmpv option after the engine's own.
//
//   bench_livetv_zap [--zaps N] [--trace] [--engine platform|mpv] [--no-scroll | --scroll-only]
//                    [--mpv-option name=value]... [--smoke]

#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/mpv/MPVSoftwareRenderer.h"
#include "app/playback/platform/PlaybackService.h"
#include "app/playback/platform/PlaybackServiceQtPlayer.h"
#include "app/screens/livetv/LiveTVPlayerController.h"
#include "app/screens/livetv/LiveTVScreenController.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "bench/ZapBench.h"
#include "bench/generator/BenchGenerator.h"
#include "shared/persistence/SQLiteIndexRebuilder.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/Analytics.h"
#include "shared/viewmodels/NetworkCatalogueProvider.h"
#include "tools/demo-provider/DemoServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWheelEvent>

#include <clocale>
#include <ctime>
#include <optional>
#include <vector>

namespace {

QTextStream out(stdout);

// An engine that is never chosen (the engine setting names another one).
class IdleEngine final : public PlaybackEngine
{
public:
    explicit IdleEngine(PlayerKind kind)
        : m_kind(kind)
    { }
    PlayerKind kind() const override { return m_kind; }
    bool isPlaying() const override { return false; }
    bool isBuffering() const override { return false; }
    double currentTime() const override { return 0; }
    double duration() const override { return 0; }
    float playbackRate() const override { return 1; }
    float volume() const override { return 1; }
    void load(const PlaybackRequest &) override { }
    void pause() override { }
    void play() override { }
    void stop() override { }
    void seek(double) override { }
    void setVolume(float) override { }
    void setRate(float) override { }

private:
    PlayerKind m_kind;
};

bool pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(100);
    }
    return true;
}

// Milliseconds since the press of the zap being timed, for --trace.
struct ZapTrace
{
    QElapsedTimer *clock = nullptr;
    std::optional<double> load;
    std::optional<double> open;

    void mark(std::optional<double> &step)
    {
        if (clock && clock->isValid() && !step)
            step = clock->nsecsElapsed() / 1e6;
    }
};

struct ZapResult
{
    std::vector<double> pressToPlayCpu;
    std::vector<double> pressToPlayWall;
    std::vector<double> pressToFrame;
    bool failed = false;
};

// Zaps `zaps` times with the next-channel action; `frameShown` reads (and
// clears) the engine's first-frame flag.
ZapResult zap(LiveTVScreenController &screen, LiveTVPlayerController &player,
    PlaybackCoordinator &coordinator, int zaps, const std::function<bool()> &frameSeen,
    const std::function<void()> &clearFrame, ZapTrace *trace)
{
    ZapResult result;
    player.appear();
    // The first channel warms the engine up.
    if (!pumpUntil(frameSeen, 15000)) {
        out << "  no frame from the first channel within 15 s" << Qt::endl;
        result.failed = true;
        return result;
    }
    for (int i = 0; i < zaps; ++i) {
        ZapBench::runEvents(400, 2);
        clearFrame();
        bool played = false;
        qint64 playCpu = 0;
        qint64 playWall = 0;
        QElapsedTimer wall;
        if (trace) {
            trace->clock = &wall;
            trace->load.reset();
            trace->open.reset();
        }
        const qint64 cpuStart = BenchEvents::threadCpuNs();
        const QMetaObject::Connection watch
            = QObject::connect(&coordinator, &PlaybackCoordinator::currentRequestChanged, &coordinator, [&] {
                  if (!played && coordinator.currentRequest()) {
                      played = true;
                      playCpu = BenchEvents::threadCpuNs() - cpuStart;
                      playWall = wall.nsecsElapsed();
                  }
              });
        wall.start();
        screen.nextChannel();
        const bool ok = pumpUntil([&] { return played; }, 5000) && pumpUntil(frameSeen, 10000);
        QObject::disconnect(watch);
        if (!ok) {
            out << "  zap " << i << ": " << (played ? "no frame within 10 s" : "no play call") << Qt::endl;
            result.failed = true;
            break;
        }
        const double frameMs = wall.nsecsElapsed() / 1e6;
        result.pressToPlayCpu.push_back(playCpu / 1e6);
        result.pressToPlayWall.push_back(playWall / 1e6);
        result.pressToFrame.push_back(frameMs);
        if (trace) {
            const auto text = [](const std::optional<double> &ms) {
                return ms ? QString::number(*ms, 'f', 1) : QStringLiteral("-");
            };
            out << "  zap " << i << ": play call " << QString::number(playWall / 1e6, 'f', 1) << " ms (CPU "
                << QString::number(playCpu / 1e6, 'f', 1) << "), engine load " << text(trace->load)
                << ", stream open " << text(trace->open) << ", first frame "
                << QString::number(frameMs, 'f', 1) << Qt::endl;
            trace->clock = nullptr;
        }
    }
    player.disappear();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    ZapBench::TimedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    int zaps = smoke ? 1 : 10;
    if (const qsizetype at = app.arguments().indexOf(QStringLiteral("--zaps"));
        at > 0 && at + 1 < app.arguments().size())
        zaps = std::max(1, app.arguments().at(at + 1).toInt());
    const bool tracing = app.arguments().contains(QStringLiteral("--trace"));
    QString onlyEngine;
    if (const qsizetype at = app.arguments().indexOf(QStringLiteral("--engine"));
        at > 0 && at + 1 < app.arguments().size())
        onlyEngine = app.arguments().at(at + 1);
    const bool scrollOnly = app.arguments().contains(QStringLiteral("--scroll-only"));
    const bool zapping = !scrollOnly;
    const bool scrolling = !app.arguments().contains(QStringLiteral("--no-scroll"));
    QList<MPVOption> mpvOptions { { QStringLiteral("ao"), QStringLiteral("null") } };
    for (qsizetype i = 1; i + 1 < app.arguments().size(); ++i) {
        if (app.arguments().at(i) == QStringLiteral("--mpv-option")) {
            const QString pair = app.arguments().at(++i);
            mpvOptions << MPVOption { pair.section(QLatin1Char('='), 0, 0),
                pair.section(QLatin1Char('='), 1) };
        }
    }
    const int channelTotal = smoke ? 600 : 45000;

    QTemporaryDir dir;
    const QDir catalogueDir(dir.filePath(QStringLiteral("catalogue")));
    QDir().mkpath(catalogueDir.path());
    BenchGenerator::writeLiveStreams(
        catalogueDir.filePath(QStringLiteral("live_streams.json")), channelTotal);
    BenchGenerator::writeCategories(catalogueDir.filePath(QStringLiteral("live_categories.json")),
        BenchGenerator::CategoryKind::Live, BenchGenerator::kDefaultLiveCategories);
    const QString mediaCache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/zumli-demo-provider");
    DemoServer server(
        DemoCatalogue::load(catalogueDir.path()), DemoMedia::prepare(mediaCache), DemoServer::Options {});
    if (!server.start()) {
        out << "bench_livetv_zap: the demo provider cannot listen" << Qt::endl;
        return 2;
    }

    MemoryPreferences preferences;
    MemoryKeychain keychain;
    StorageService storage(preferences, keychain, dir.filePath(QStringLiteral("data")));
    storage.setIndexRebuilder(std::make_shared<SQLiteIndexRebuilder>());
    AppSettings guideOff = storage.loadSettings();
    guideOff.epgAutoUpdate = false; // the zap is timed without guide requests
    storage.saveSettings(guideOff);
    const Playlist playlist { QUuid::createUuid(), QStringLiteral("Demo"), server.baseUrl(),
        server.options().username, server.options().password, true, QDateTime::currentDateTimeUtc(),
        PlaylistType::xtreamCodes, std::nullopt };
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);
    XtreamAPIService xtream;
    xtream.configure(playlist.serverURL, playlist.username, playlist.password);
    M3UParserService m3u;
    NetworkCatalogueProvider provider(xtream, m3u);
    Analytics analytics(QStringLiteral("bench"));
    NotificationCenter notifications;
    LiveTVScreenController screen(LibraryContext { &storage, &provider, BackgroundRunner(), &analytics },
        LiveTVScreenController::Services { &storage, &preferences, &notifications,
            [](Channel) -> QCoro::Task<QList<EPGItem>> { co_return QList<EPGItem> {}; },
            [] { return double(QDateTime::currentSecsSinceEpoch()); } });
    screen.appear();
    if (!pumpUntil(
            [&] { return screen.viewModel()->visibleItems().size() > 1 && !screen.viewModel()->isLoading(); },
            120000)) {
        out << "bench_livetv_zap: the catalogue did not load" << Qt::endl;
        return 2;
    }
    out << "bench_livetv_zap: " << screen.viewModel()->totalCount() << " channels from the demo provider at "
        << server.baseUrl() << ", " << zaps << " zaps per engine" << Qt::endl;

    const auto address = [&xtream](const Channel &channel) {
        return xtream.streamURL(channel.streamId.value_or(0), channel.streamType, channel.directSource,
            channel.customSid, channel.containerExtension, std::nullopt);
    };
    bool missed = false;
    const auto report = [&](const char *engine, const ZapResult &result) {
        if (result.failed || result.pressToFrame.empty()) {
            out << engine << ": failed" << Qt::endl;
            missed = true;
            return;
        }
        const double cpu = *std::max_element(result.pressToPlayCpu.begin(), result.pressToPlayCpu.end());
        const double frame = ZapBench::median(result.pressToFrame);
        out << engine << "\n  press -> play call, main-thread CPU: " << ZapBench::range(result.pressToPlayCpu)
            << " (target at most 16 ms: " << (cpu <= 16 ? "met" : "MISSED") << ")"
            << "\n  press -> play call, wall: " << ZapBench::range(result.pressToPlayWall)
            << "\n  press -> first frame: " << ZapBench::range(result.pressToFrame)
            << " (target at most 250 ms: " << (frame <= 250 ? "met" : "MISSED") << ")" << Qt::endl;
        missed = missed || cpu > 16 || frame > 250;
    };

    // Zaps through the listed channels with the engine the settings force.
    // `whenOpen` calls its argument whenever the engine may have opened the
    // stream; `isOpen` tells whether it has.
    using Hook = std::function<QMetaObject::Connection(std::function<void()>)>;
    const auto measure
        = [&](const char *label, PlaybackCoordinator::Engines engines, AppSettings::PlayerEngine forced,
              bool &frame, const Hook &whenOpen, const std::function<bool()> &isOpen) {
              AppSettings settings;
              settings.playerEngine = forced;
              settings.autoFallbackEnabled = false;
              PlaybackCoordinator coordinator(
                  engines, [settings] { return settings; }, analytics);
              ZapTrace trace;
              if (tracing) {
                  QObject::connect(&coordinator, &PlaybackCoordinator::stateChanged, &coordinator, [&] {
                      if (coordinator.state().kind() == PlaybackCoordinator::CoordinatorState::Kind::loading)
                          trace.mark(trace.load);
                  });
              }
              const QMetaObject::Connection openWatch = tracing ? whenOpen([&] {
                  if (isOpen())
                      trace.mark(trace.open);
              })
                                                                : QMetaObject::Connection();
              LiveTVPlayerController player(coordinator, address, PlaybackClock::system());
              QObject::connect(&screen, &LiveTVScreenController::stateChanged, &player,
                  [&] { player.setChannelValue(screen.selectedChannelValue()); });
              player.setChannelValue(screen.selectedChannelValue());
              report(label,
                  zap(
                      screen, player, coordinator, zaps, [&] { return frame; }, [&] { frame = false; },
                      tracing ? &trace : nullptr));
              coordinator.stop();
              QObject::disconnect(openWatch);
          };

    // The platform player, its frames reaching a video sink.
    if (zapping && (onlyEngine.isEmpty() || onlyEngine == QStringLiteral("platform"))) {
        PlaybackService engine(std::make_shared<PlaybackServiceQtPlayer::Factory>());
        QVideoSink sink;
        engine.setVideoSink(&sink);
        bool frame = false;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &f) {
            if (f.isValid())
                frame = true;
        });
        IdleEngine vlc(PlayerKind::vlc), mpv(PlayerKind::mpv);
        measure(
            "platform player (Qt Multimedia)", { &engine, &vlc, &mpv }, AppSettings::PlayerEngine::avplayer,
            frame,
            [&](std::function<void()> call) {
                return QObject::connect(
                    &engine, &PlaybackService::isPlayingChanged, &engine, std::move(call));
            },
            [&] { return engine.isPlaying(); });
    }

    // libmpv, drawing into its headless renderer.
    if (zapping && (onlyEngine.isEmpty() || onlyEngine == QStringLiteral("mpv"))) {
        MPVPlaybackService engine([] { return AppSettings {}; }, [] { return QStringLiteral("Off"); },
            PlaybackClock::system(), mpvOptions);
        MPVSoftwareRenderer renderer(QSize(640, 360));
        engine.attachView(&renderer);
        bool frame = false;
        QObject::connect(&engine, &MPVPlaybackService::hasProducedPlaybackOutputChanged, &engine, [&] {
            if (engine.hasProducedPlaybackOutput())
                frame = true;
        });
        IdleEngine avplayer(PlayerKind::avplayer), vlc(PlayerKind::vlc);
        measure(
            "libmpv", { &avplayer, &vlc, &engine }, AppSettings::PlayerEngine::mpv, frame,
            [&](std::function<void()> call) {
                return QObject::connect(
                    &engine, &MPVPlaybackService::isPlayingChanged, &engine, std::move(call));
            },
            [&] { return engine.isPlaying(); });
    }

    // Scrolling the column through the whole catalogue while pages load.
    if (scrolling) {
        ApplicationQmlTypes::registerSharedTypes();
        ApplicationQmlTypes::registerServiceTypes();
        ApplicationQmlTypes::registerPlaybackTypes();
        QQmlEngine engine;
        ApplicationQmlTypes::prepareEngine(engine);
        // The rail and the column side by side, as the screen lays them out,
        // each over the screen's rows.
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport ZumliTV.LiveTV\n"
                          "Row { height: 800\n"
                          "  LiveTVCategoryRail { objectName: 'rail'; height: parent.height }\n"
                          "  LiveTVChannelColumn { objectName: 'column'; height: parent.height }\n"
                          "}",
            QUrl());
        QQuickWindow window;
        window.resize(660, 800);
        std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
        auto *row = qobject_cast<QQuickItem *>(object.get());
        if (!row) {
            out << "bench_livetv_zap: the column cannot be made: " << component.errorString() << Qt::endl;
            return 2;
        }
        auto *rail = row->findChild<QQuickItem *>(QStringLiteral("rail"));
        auto *column = row->findChild<QQuickItem *>(QStringLiteral("column"));
        rail->setProperty("rows", QVariant::fromValue(screen.categoryRows()));
        column->setProperty("rows", QVariant::fromValue(screen.channelRows()));
        QObject::connect(column, SIGNAL(rowShown(QString)), &screen, SLOT(rowShown(QString)));
        component.completeCreate();
        // What the screen binds besides the rows: the column's header and
        // footer, and the detail column's reads of the screen's state.
        ChannelListViewModel &viewModel = *screen.viewModel();
        const auto header = [&] {
            column->setProperty("totalCount", viewModel.totalCount());
            column->setProperty("isLoadingNextPage", viewModel.isLoadingNextPage());
            column->setProperty("title", screen.columnTitle());
        };
        header();
        QObject::connect(&viewModel, &ChannelListViewModel::totalCountChanged, column, header);
        QObject::connect(&viewModel, &ChannelListViewModel::isLoadingNextPageChanged, column, header);
        QObject::connect(&screen, &LiveTVScreenController::stateChanged, column, [&] {
            header();
            for (const char *name : { "selectedChannel", "hasSelectedChannel", "selectedChannelName",
                     "currentProgramme", "upcomingProgrammes", "guideSection", "isPagePresented" })
                screen.property(name);
        });
        row->setParentItem(window.contentItem());
        window.show();
        auto *list = column->findChild<QQuickItem *>(QStringLiteral("channelList"));
        const qint64 total = viewModel.totalCount();
        ZapBench::runEvents(300, 2);

        // Fingers on a touchpad: a wheel event of `pixels` (negative: down
        // the list) over the list every frame, for `ms` or until `done`.
        const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        QElapsedTimer inputClock;
        inputClock.start();
        const auto swipe = [&](double pixels, qint64 ms, const std::function<bool()> &done) {
            QElapsedTimer timer;
            timer.start();
            const auto send = [&](Qt::ScrollPhase phase, double delta) {
                QWheelEvent wheel(over, window.mapToGlobal(over), QPoint(0, int(delta)),
                    QPoint(0, int(delta * 2)), Qt::NoButton, Qt::NoModifier, phase, false,
                    Qt::MouseEventSynthesizedBySystem);
                // The view works out the speed from the events' times.
                wheel.setTimestamp(quint64(inputClock.elapsed()) + 1);
                QCoreApplication::sendEvent(&window, &wheel);
            };
            // Swipe after swipe of 20 moves each, as fingers lift and land.
            while (timer.elapsed() < ms && !(done && done())) {
                send(Qt::ScrollBegin, 0);
                for (int move = 0; move < 20 && timer.elapsed() < ms; ++move) {
                    send(Qt::ScrollUpdate, pixels);
                    ZapBench::runEvents(16, 2);
                }
                send(Qt::ScrollEnd, 0);
                ZapBench::runEvents(16, 2);
            }
            ZapBench::runEvents(200, 2);
        };
        struct Phase
        {
            QString what;
            double longestMs = 0;
            double longestCpuMs = 0;
            QString longestEvent;
            qint64 heartbeatMs = 0;
        };
        std::vector<Phase> phases;
        // The scroll bar moves the list inside a mouse event in the program;
        // here the list is moved by a call outside any event, timed as one.
        double callMs = 0;
        double callCpuMs = 0;
        std::vector<double> callsCpuMs;
        const auto timedCall = [&](const std::function<void()> &call) {
            QElapsedTimer wall;
            wall.start();
            const qint64 cpuStart = BenchEvents::threadCpuNs();
            call();
            callsCpuMs.push_back((BenchEvents::threadCpuNs() - cpuStart) / 1e6);
            callCpuMs = std::max(callCpuMs, callsCpuMs.back());
            callMs = std::max(callMs, wall.nsecsElapsed() / 1e6);
            app.note(wall.nsecsElapsed());
        };
        const auto measurePhase = [&](const QString &what, const std::function<void()> &run) {
            ZapBench::StallMeter stalls;
            app.resetSteps();
            callMs = 0;
            callCpuMs = 0;
            callsCpuMs.clear();
            const qsizetype before = viewModel.visibleItems().size();
            const double fromY = list->property("contentY").toDouble();
            QElapsedTimer timer;
            timer.start();
            run();
            const bool callLongest = callCpuMs > app.longestStepCpuMs();
            phases.push_back(Phase { what, app.longestStepMs(), std::max(callCpuMs, app.longestStepCpuMs()),
                callLongest ? QStringLiteral("the scroll bar's move of the list") : app.longestCpuStep(),
                stalls.longestMs() });
            out << "  " << what << ": " << before << " -> " << viewModel.visibleItems().size()
                << " channels listed, the list moved "
                << qRound(list->property("contentY").toDouble() - fromY) << " px in " << timer.elapsed()
                << " ms, longest event " << QString::number(app.longestStepMs(), 'f', 1)
                << " ms (main-thread CPU " << QString::number(phases.back().longestCpuMs, 'f', 1) << " ms, "
                << phases.back().longestEvent << "), longest heartbeat gap " << stalls.longestMs() << " ms"
                << Qt::endl;
            // The scroll bar's moves one by one: the first, then the spread
            // of the others, where one slow move among many shows.
            if (!callsCpuMs.empty()) {
                out << "    " << callsCpuMs.size() << " moves of the list, the first "
                    << QString::number(callsCpuMs.front(), 'f', 1) << " ms of main-thread CPU";
                if (callsCpuMs.size() > 1)
                    out << ", the later ones "
                        << ZapBench::range(std::vector<double>(callsCpuMs.begin() + 1, callsCpuMs.end()));
                out << Qt::endl;
            }
        };
        const auto allListed = [&] { return viewModel.visibleItems().size() >= total; };
        out << "scrolling the column (" << total << " channels):" << Qt::endl;
        // A fast swipe down, at about 200 rows a second, while the next
        // pages load under it.
        measurePhase(QStringLiteral("swipe down"), [&] { swipe(-180, smoke ? 2000 : 20000, allListed); });
        // The scroll bar dragged to the bottom and held there: every page of
        // the catalogue is read and shown.
        measurePhase(QStringLiteral("scroll bar to the end"), [&] {
            QElapsedTimer timer;
            timer.start();
            const qint64 limitMs = smoke ? 10000 : 300000;
            while (timer.elapsed() < limitMs && !allListed()) {
                const double end = list->property("contentHeight").toDouble()
                    + list->property("originY").toDouble() - list->height();
                timedCall([&] { list->setProperty("contentY", std::max(0.0, end)); });
                ZapBench::runEvents(16, 2);
            }
        });
        // Swiping back up through the whole list once every page is in.
        measurePhase(QStringLiteral("swipe up, all listed"), [&] { swipe(180, smoke ? 1000 : 5000, {}); });

        const auto worst = std::max_element(phases.begin(), phases.end(),
            [](const Phase &a, const Phase &b) { return a.longestCpuMs < b.longestCpuMs; });
        const bool listedAll = allListed();
        const bool met = listedAll && worst->longestCpuMs <= 16;
        out << "scrolling " << viewModel.visibleItems().size() << " of " << total
            << " channels: longest main-thread event " << QString::number(worst->longestCpuMs, 'f', 1)
            << " ms of CPU (" << worst->what << ", " << worst->longestEvent << ")"
            << " (target: no stall over 16 ms: " << (met ? "met" : "MISSED") << ")" << Qt::endl;
        if (!listedAll)
            out << "  not every channel was listed" << Qt::endl;
        missed = missed || !met;
    }
    return smoke ? 0 : (missed ? 1 : 0);
}
