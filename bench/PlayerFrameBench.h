#pragma once

// What the player benchmarks share: the loopback demo provider made the
// active playlist, the engine chosen in the settings, and the moment the
// first frame of a playing stream shows: the platform engine's decoded
// picture reaching its video sink, libmpv's first frame drawn into its view.

#include "BenchHome.h"
#include "EventWaits.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/platform/PlaybackService.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "shared/persistence/StorageService.h"
#include "tools/demo-provider/DemoCatalogue.h"
#include "tools/demo-provider/DemoMedia.h"
#include "tools/demo-provider/DemoServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QUuid>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>
#include <optional>

namespace PlayerFrameBench {

// The command line: `--smoke` (then one round) and `countOption` N rounds.
struct Rounds
{
    bool smoke = false;
    int count = 10;
};
inline Rounds parseRounds(int argc, char **argv, const char *countOption)
{
    Rounds rounds;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--smoke")
            rounds.smoke = true;
        else if (arg == countOption && i + 1 < argc)
            rounds.count = std::max(1, atoi(argv[++i]));
    }
    if (rounds.smoke)
        rounds.count = 1;
    return rounds;
}

// Before the application is made: the program's files in `home`, OpenGL
// for libmpv's view, GStreamer for the platform engine.
inline void prepareProcess(const QTemporaryDir &home)
{
    BenchHome::isolateUserFolders(home.path());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

// Once the application is made: the types the player screens use.
inline void registerPlayerTypes()
{
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();
}

// The engines measured, as the settings name them.
struct Engine
{
    AppSettings::PlayerEngine setting;
    PlayerKind kind;
};
inline constexpr Engine kEngines[] = { { AppSettings::PlayerEngine::avplayer, PlayerKind::avplayer },
    { AppSettings::PlayerEngine::mpv, PlayerKind::mpv } };

// The demo provider on a free loopback port with an empty catalogue (it
// serves a film or an episode under any id), made the active Xtream
// playlist.
class DemoPlaylist
{
public:
    bool start()
    {
        QFile seriesList(m_catalogue.filePath(QStringLiteral("series.json")));
        if (!seriesList.open(QIODevice::WriteOnly) || seriesList.write("[]") != 2)
            return false;
        seriesList.close();
        m_server = std::make_unique<DemoServer>(
            DemoCatalogue::load(m_catalogue.path()), DemoMedia::fromFixtures(), DemoServer::Options {});
        if (!m_server->start())
            return false;
        StorageService::shared().setCurrentPlaylist(Playlist { QUuid::createUuid(), QStringLiteral("Demo"),
            m_server->baseUrl(), m_server->options().username, m_server->options().password, true,
            QDateTime::currentDateTimeUtc(), PlaylistType::xtreamCodes, std::nullopt });
        return true;
    }
    void stop()
    {
        if (m_server)
            m_server->stop();
    }

private:
    QTemporaryDir m_catalogue;
    std::unique_ptr<DemoServer> m_server;
};

// Makes `engine` the one the players start with.
inline void useEngine(AppSettings::PlayerEngine engine)
{
    StorageService &storage = StorageService::shared();
    AppSettings settings = storage.loadSettings();
    settings.playerEngine = engine;
    storage.saveSettings(settings);
}

// The time from arm() to the first frame of `kind` after it, while
// `context` lives.
class FirstFrame
{
public:
    FirstFrame(PlayerKind kind, QObject *context)
    {
        m_clock.start();
        if (kind == PlayerKind::avplayer) {
            QObject::connect(&PlaybackService::shared(), &PlaybackService::videoSinkChanged, context,
                [this] { followSink(); });
            followSink();
        } else {
            QObject::connect(&MPVPlaybackService::shared(),
                &MPVPlaybackService::hasProducedPlaybackOutputChanged, context, [this] {
                    if (MPVPlaybackService::shared().hasProducedPlaybackOutput())
                        seen();
                });
        }
    }
    ~FirstFrame() { QObject::disconnect(m_sinkConnection); }
    FirstFrame(const FirstFrame &) = delete;
    FirstFrame &operator=(const FirstFrame &) = delete;

    void arm()
    {
        m_frame.reset();
        m_armedAt = m_clock.nsecsElapsed();
    }
    double sinceArm() const { return (m_clock.nsecsElapsed() - m_armedAt) / 1e6; }
    // Runs events until the frame shows or `timeoutMs` ran out; the time
    // since arm() in milliseconds.
    std::optional<double> wait(int timeoutMs = 15000)
    {
        BenchEvents::waitUntil([this] { return bool(m_frame); }, timeoutMs);
        if (!m_frame)
            return std::nullopt;
        return *m_frame / 1e6;
    }

private:
    void followSink()
    {
        QObject::disconnect(m_sinkConnection);
        QVideoSink *sink = PlaybackService::shared().videoSink();
        if (!sink)
            return;
        m_sinkConnection
            = QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [this](const QVideoFrame &frame) {
                  if (frame.isValid() && PlaybackService::shared().hasItem())
                      seen();
              });
        // A sink given the playing item's last frame as it was taken.
        if (sink->videoFrame().isValid() && PlaybackService::shared().hasItem())
            seen();
    }
    void seen()
    {
        if (m_armedAt >= 0 && !m_frame)
            m_frame = m_clock.nsecsElapsed() - m_armedAt;
    }

    QElapsedTimer m_clock;
    qint64 m_armedAt = -1;
    std::optional<qint64> m_frame;
    QMetaObject::Connection m_sinkConnection;
};

} // namespace PlayerFrameBench
