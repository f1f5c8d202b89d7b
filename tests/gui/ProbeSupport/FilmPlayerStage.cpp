/*
 * Builds a film that plays in the film player for GUI probes. open() first makes a looped copy of
 * the fixture film with ffmpeg and serves the folder over the fake HTTP server. It then stores
 * settings that pick the vlc engine, an M3U playlist on that server and a preset start position.
 * Next it writes a bare Window QML file, creates that window and the player view on the one
 * engine, and reads the view's controller. Until open() succeeds the accessors return null;
 * waitUntilPlaying() then polls the shared coordinator, and teardown removes the view before the
 * window.
 */
#include "FilmPlayerStage.h"

#include "ProbeSupport.h"

#include "app/playback/PlaybackCoordinator.h"
#include "app/screens/player/MoviePlayerController.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"
#include "tests/support/MediaFixtures.h"

#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// -stream_loop 5 reads the input six times, -map 0 keeps every stream so all of the fixture's
// tracks carry over, and -c copy avoids re-encoding; only an exit code of 0 yields the path,
// anything else yields an empty string that open() treats as failure.
QString makeLongFilm(const QString &folder)
{
    // The 10 s film with tracks, six times over (streams copied).
    const QString path = folder + QStringLiteral("/long.mkv");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-stream_loop"),
            QStringLiteral("5"), QStringLiteral("-i"), MediaFixtures::mkvWithTracks(), QStringLiteral("-map"),
            QStringLiteral("0"), QStringLiteral("-c"), QStringLiteral("copy"), path });
    ffmpeg.waitForFinished(60000);
    return ffmpeg.exitCode() == 0 ? path : QString();
}

} // namespace

FilmPlayerStage::FilmPlayerStage(const QString &folder)
    : m_folder(folder)
{
    // The engine is prepared here, before open() creates any component on it.
    ApplicationQmlTypes::prepareEngine(m_engine);
}

FilmPlayerStage::~FilmPlayerStage()
{
    // The view goes before the window that hosts it; m_engine is a member destroyed after this
    // body, so both QML objects are gone before their engine.
    closeView();
    delete m_window;
}

bool FilmPlayerStage::open(QString &error)
{
    if (makeLongFilm(m_folder).isEmpty()) {
        error = QStringLiteral("ffmpeg could not make the film");
        return false;
    }
    // The film written as folder/long.mkv becomes reachable as /media/long.mkv, the URL given to
    // directSource below.
    m_server.serveDirectory(QStringLiteral("/media"), m_folder);

    // The factor is set before playback starts, and waitUntilPlaying multiplies the same constant
    // into its own timeout so the two agree.
    PlaybackCoordinator::shared().setStartLimitFactor(kStartLimitFactor);
    StorageService &storage = StorageService::shared();
    // Load, edit and save back, so only the engine choice and online subtitles change in the
    // stored settings.
    AppSettings settings = storage.loadSettings();
    settings.playerEngine = AppSettings::PlayerEngine::vlc;
    settings.onlineSubtitlesEnabled = true;
    storage.saveSettings(settings);
    storage.setCurrentPlaylist(Playlist { .id = QUuid::createUuid(),
        .name = QStringLiteral("Probe"),
        .serverURL = m_server.baseUrl(),
        .username = QStringLiteral("u"),
        .password = QStringLiteral("p"),
        .isActive = true,
        .createdAt = QDateTime::currentDateTimeUtc(),
        .playlistType = PlaylistType::m3u,
        .m3uURL = m_server.url(QStringLiteral("/get.php")) });

    // streamId 77 must match the key under which the start position is preset below.
    m_movie.id = QStringLiteral("77");
    m_movie.streamId = 77;
    m_movie.name = QStringLiteral("Probe Film");
    m_movie.containerExtension = QStringLiteral("mkv");
    m_movie.directSource = m_server.url(QStringLiteral("/media/long.mkv"));
    m_movie.releaseDate = QStringLiteral("2021-03-04");
    m_movie.genre = QStringLiteral("Drama");
    m_movie.plot = QStringLiteral("A film made for the player's test.");
    m_movie.cast = QStringLiteral("Ada Lovelace, Alan Turing");
    m_movie.rating5based = 3.9;
    // The detail page's hand-over: start from the beginning.
    Preferences::shared().setNumber(MoviePlayerController::startPositionKey(77), -1);

    // The navigation learns the film before the view exists, and the same object is then handed to
    // the view as its navigation property.
    m_navigation.setPlayingMovie(m_movie);
    QFile windowFile(m_folder + QStringLiteral("/Window.qml"));
    windowFile.open(QIODevice::WriteOnly);
    windowFile.write(
        "import QtQuick\nWindow { width: 1280; height: 800; visible: true; color: \"black\" }\n");
    windowFile.close();
    // The window is made by the same engine as the view, so the engine can use its incubation
    // controller.
    QQmlComponent windowComponent(&m_engine, QUrl::fromLocalFile(windowFile.fileName()));
    m_window = qobject_cast<QQuickWindow *>(windowComponent.create());
    if (!m_window) {
        error = windowComponent.errorString();
        return false;
    }
    // As in the application, the window's frames drive what is made
    // asynchronously.
    m_engine.setIncubationController(m_window->incubationController());
    QQmlComponent playerComponent(
        &m_engine, QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Player/MoviePlayerView.qml")));
    // Initial properties are set before the component completes, so the view sees navigation and
    // movie from its start.
    QObject *made = playerComponent.createWithInitialProperties(
        { { QStringLiteral("navigation"), QVariant::fromValue(&m_navigation) },
            { QStringLiteral("movie"), QVariant::fromValue(m_movie) } },
        m_engine.rootContext());
    m_view = qobject_cast<QQuickItem *>(made);
    if (!m_view) {
        error = playerComponent.errorString();
        // An object created by the component belongs to the caller, so one that is not an item is
        // deleted here.
        delete made;
        return false;
    }
    // Visual parenting is what puts the view on screen; it does not make the window its owner, so
    // closeView deletes it explicitly.
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(QSizeF(1280, 800));
    m_view->forceActiveFocus();
    m_controller = m_view->property("controller").value<MoviePlayerController *>();
    // Success needs a controller; on false the view and window remain and the destructor removes
    // them.
    return m_controller != nullptr;
}

bool FilmPlayerStage::waitUntilPlaying()
{
    using namespace std::chrono_literals;
    PlaybackCoordinator &coordinator = PlaybackCoordinator::shared();
    // Example: a 15 s coordinator limit gives 15 × 4 + 30 = 90 s of waiting.
    const auto limit
        = PlaybackCoordinator::startLimit(ContentKind::movie, PlayerKind::vlc) * kStartLimitFactor + 30s;
    // "failed" ends the wait early instead of running out the whole limit.
    const auto decided = [&] {
        const QString state = coordinator.stateName();
        return state == QLatin1String("playing") || state == QLatin1String("failed");
    };
    ProbeSupport::waitFor(decided, int(limit.count()));
    // The state is read again after the wait, so a timeout in any other state returns false.
    return coordinator.stateName() == QLatin1String("playing");
}

void FilmPlayerStage::closeView()
{
    // The pointers are cleared so a later call, as from the destructor, only deletes null, which
    // does nothing.
    delete m_view;
    m_view = nullptr;
    m_controller = nullptr;
}
