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
//   bench_livetv_zap [--zaps N] [--smoke]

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
    const std::function<void()> &clearFrame)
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
        result.pressToPlayCpu.push_back(playCpu / 1e6);
        result.pressToPlayWall.push_back(playWall / 1e6);
        result.pressToFrame.push_back(wall.nsecsElapsed() / 1e6);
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
    const auto measure = [&](const char *label, PlaybackCoordinator::Engines engines,
                             AppSettings::PlayerEngine forced, bool &frame) {
        AppSettings settings;
        settings.playerEngine = forced;
        settings.autoFallbackEnabled = false;
        PlaybackCoordinator coordinator(
            engines, [settings] { return settings; }, analytics);
        LiveTVPlayerController player(coordinator, address, PlaybackClock::system());
        QObject::connect(&screen, &LiveTVScreenController::stateChanged, &player,
            [&] { player.setChannelValue(screen.selectedChannelValue()); });
        player.setChannelValue(screen.selectedChannelValue());
        report(label,
            zap(
                screen, player, coordinator, zaps, [&] { return frame; }, [&] { frame = false; }));
        coordinator.stop();
    };

    // The platform player, its frames reaching a video sink.
    {
        PlaybackService engine(std::make_shared<PlaybackServiceQtPlayer::Factory>());
        QVideoSink sink;
        engine.setVideoSink(&sink);
        bool frame = false;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &f) {
            if (f.isValid())
                frame = true;
        });
        IdleEngine vlc(PlayerKind::vlc), mpv(PlayerKind::mpv);
        measure("platform player (Qt Multimedia)", { &engine, &vlc, &mpv },
            AppSettings::PlayerEngine::avplayer, frame);
    }

    // libmpv, drawing into its headless renderer.
    {
        MPVPlaybackService engine([] { return AppSettings {}; }, [] { return QStringLiteral("Off"); },
            PlaybackClock::system(), { { QStringLiteral("ao"), QStringLiteral("null") } });
        MPVSoftwareRenderer renderer(QSize(640, 360));
        engine.attachView(&renderer);
        bool frame = false;
        QObject::connect(&engine, &MPVPlaybackService::hasProducedPlaybackOutputChanged, &engine, [&] {
            if (engine.hasProducedPlaybackOutput())
                frame = true;
        });
        IdleEngine avplayer(PlayerKind::avplayer), vlc(PlayerKind::vlc);
        measure("libmpv", { &avplayer, &vlc, &engine }, AppSettings::PlayerEngine::mpv, frame);
    }

    // Scrolling the column through the whole catalogue while pages load.
    {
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
            << QString::number(app.longestStepMs(), 'f', 1)
            << " ms (target: no stall over 16 ms: " << (app.longestStepMs() <= 16 ? "met" : "MISSED") << ")"
            << Qt::endl;
        missed = missed || app.longestStepMs() > 16;
    }
    return smoke ? 0 : (missed ? 1 : 0);
}
