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
// Scroll: the channel column (the screen's QML column over the screen's
// rows) is scrolled through the whole catalogue while the pages load;
// printed is the longest main-thread stall and the longest event (target:
// no stall over 16 ms).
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

qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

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
        const qint64 cpuStart = threadCpuNs();
        const QMetaObject::Connection watch
            = QObject::connect(&coordinator, &PlaybackCoordinator::currentRequestChanged, &coordinator, [&] {
                  if (!played && coordinator.currentRequest()) {
                      played = true;
                      playCpu = threadCpuNs() - cpuStart;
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
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport ZumliTV.LiveTV\nLiveTVChannelColumn { height: 800 }", QUrl());
        QQuickWindow window;
        window.resize(360, 800);
        std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
        auto *column = qobject_cast<QQuickItem *>(object.get());
        if (!column) {
            out << "bench_livetv_zap: the column cannot be made: " << component.errorString() << Qt::endl;
            return 2;
        }
        column->setProperty("rows", QVariant::fromValue(screen.channelRows()));
        QObject::connect(column, SIGNAL(rowShown(QString)), &screen, SLOT(rowShown(QString)));
        component.completeCreate();
        column->setParentItem(window.contentItem());
        window.show();
        auto *list = column->findChild<QQuickItem *>(QStringLiteral("channelList"));
        const qint64 total = screen.viewModel()->totalCount();
        ZapBench::runEvents(200, 2);
        ZapBench::StallMeter stalls;
        app.resetSteps();
        QElapsedTimer timer;
        timer.start();
        // A fast wheel: 60 rows a frame until every channel is listed and shown.
        // A smoke run only shows that the column scrolls and pages.
        const qint64 limitMs = smoke ? 10000 : 300000;
        while (timer.elapsed() < limitMs) {
            const double contentHeight = list->property("contentHeight").toDouble();
            const double y = list->property("contentY").toDouble();
            list->setProperty(
                "contentY", std::min(y + 60 * 53, std::max(0.0, contentHeight - list->height())));
            ZapBench::runEvents(16, 2);
            if (screen.viewModel()->visibleItems().size() >= total && list->property("atYEnd").toBool())
                break;
        }
        const qint64 stall = stalls.longestMs();
        out << "scrolling " << screen.viewModel()->visibleItems().size() << " of " << total << " channels in "
            << timer.elapsed() << " ms: longest main-thread stall " << stall << " ms, longest event "
            << QString::number(app.longestStepMs(), 'f', 1) << " ms (" << app.longestStep() << ")"
            << " (target: no stall over 16 ms: " << (app.longestStepMs() <= 16 ? "met" : "MISSED") << ")"
            << Qt::endl;
        missed = missed || app.longestStepMs() > 16;
    }
    return smoke ? 0 : (missed ? 1 : 0);
}
