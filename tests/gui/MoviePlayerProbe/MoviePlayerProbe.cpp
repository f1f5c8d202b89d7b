// The film player on a real (virtual) X display, through the real playback
// coordinator and libvlc. A local film (two audio tracks, one subtitle,
// about a minute) is served over HTTP as an M3U playlist's film; the probe opens the
// player as the detail page does, then: checks that frames arrive under the
// overlays, lists and switches tracks, changes the subtitle size and checks
// that the position is kept, hands over a downloaded subtitle file, opens
// the mini player and checks that it shows the picture and keeps playing,
// seeks past 30 s and closes, and reads what was saved. Every step prints
// "key=value" lines; the test decides. With ZUMLI_PLAYER_SHOTS set, window
// pictures go to that folder.

#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/screens/player/MoviePlayerController.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MediaFixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

QTextStream out(stdout);

void report(const QString &key, const QVariant &value)
{
    out << key << '=' << value.toString() << '\n';
    out.flush();
}

bool waitFor(const std::function<bool()> &condition, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Share of sampled pixels that differ between two pictures of one window.
double changedShare(const QImage &a, const QImage &b, const QRect &area)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    int changed = 0, all = 0;
    for (int y = area.top(); y < area.bottom(); y += 4) {
        for (int x = area.left(); x < area.right(); x += 4, ++all) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue())
                > 24)
                ++changed;
        }
    }
    return all ? double(changed) / all : 0;
}

void shoot(QQuickWindow *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZUMLI_PLAYER_SHOTS");
    if (!folder.isEmpty() && window)
        window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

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

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        const QString path = home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    QGuiApplication app(argc, argv);
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();

    const QString film = makeLongFilm(home.path());
    report(QStringLiteral("film"), !film.isEmpty());
    if (film.isEmpty())
        return 1;
    FakeHttpServer server;
    server.serveDirectory(QStringLiteral("/media"), home.path());

    StorageService &storage = StorageService::shared();
    AppSettings settings = storage.loadSettings();
    settings.playerEngine = AppSettings::PlayerEngine::vlc;
    settings.onlineSubtitlesEnabled = true;
    storage.saveSettings(settings);
    storage.setCurrentPlaylist(Playlist { .id = QUuid::createUuid(),
        .name = QStringLiteral("Probe"),
        .serverURL = server.baseUrl(),
        .username = QStringLiteral("u"),
        .password = QStringLiteral("p"),
        .isActive = true,
        .createdAt = QDateTime::currentDateTimeUtc(),
        .playlistType = PlaylistType::m3u,
        .m3uURL = server.url(QStringLiteral("/get.php")) });

    Movie movie;
    movie.id = QStringLiteral("77");
    movie.streamId = 77;
    movie.name = QStringLiteral("Probe Film");
    movie.containerExtension = QStringLiteral("mkv");
    movie.directSource = server.url(QStringLiteral("/media/long.mkv"));
    movie.releaseDate = QStringLiteral("2021-03-04");
    movie.genre = QStringLiteral("Drama");
    movie.plot = QStringLiteral("A film made for the player's test.");
    movie.cast = QStringLiteral("Ada Lovelace, Alan Turing");
    movie.rating5based = 3.9;
    // The detail page's hand-over: start from the beginning.
    Preferences::shared().setNumber(MoviePlayerController::startPositionKey(77), -1);

    NavigationManager navigation;
    navigation.setPlayingMovie(movie);
    QQmlEngine engine;
    ApplicationQmlTypes::prepareEngine(engine);
    QFile windowFile(home.path() + QStringLiteral("/Window.qml"));
    windowFile.open(QIODevice::WriteOnly);
    windowFile.write(
        "import QtQuick\nWindow { width: 1280; height: 800; visible: true; color: \"black\" }\n");
    windowFile.close();
    QQmlComponent windowComponent(&engine, QUrl::fromLocalFile(windowFile.fileName()));
    auto *window = qobject_cast<QQuickWindow *>(windowComponent.create());
    if (!window) {
        out << windowComponent.errorString();
        return 1;
    }
    QQmlComponent playerComponent(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Player/MoviePlayerView.qml")));
    QObject *made = playerComponent.createWithInitialProperties(
        { { QStringLiteral("navigation"), QVariant::fromValue(&navigation) },
            { QStringLiteral("movie"), QVariant::fromValue(movie) } },
        engine.rootContext());
    auto *view = qobject_cast<QQuickItem *>(made);
    report(QStringLiteral("view"), view != nullptr);
    if (!view) {
        out << playerComponent.errorString();
        return 1;
    }
    view->setParentItem(window->contentItem());
    view->setSize(QSizeF(1280, 800));
    view->forceActiveFocus();
    auto *controller = view->property("controller").value<MoviePlayerController *>();
    PlaybackCoordinator &coordinator = PlaybackCoordinator::shared();

    // Playing through the coordinator, with frames under the overlays.
    const bool playing = waitFor([&] { return coordinator.stateName() == QLatin1String("playing"); }, 30000);
    report(QStringLiteral("playing"), playing ? coordinator.stateEngine() : QStringLiteral("no"));
    if (!playing)
        return 1;
    QTest::qWait(800);
    const QRect picture(40, 200, 800, 360);
    const QImage first = window->grabWindow();
    QTest::qWait(700);
    const QImage second = window->grabWindow();
    report(QStringLiteral("frames.changed"), changedShare(first, second, picture));
    shoot(window, QStringLiteral("player-controls"));
    report(QStringLiteral("controls.visible"), controller->showControls());
    report(QStringLiteral("sidepanel"), controller->showSidebar());

    // Tracks, through the track selector's controller.
    controller->openTrackSelector();
    TrackSelectorController *tracks = controller->tracks();
    waitFor([&] { return tracks->audioTracks().size() >= 2; }, 5000);
    QStringList audioNames;
    for (const QVariant &track : tracks->audioTracks())
        audioNames.append(track.toMap().value(QStringLiteral("name")).toString());
    report(QStringLiteral("audio.tracks"), audioNames.join(QLatin1Char('|')));
    report(QStringLiteral("subtitle.count"), tracks->subtitleTracks().size());
    QTest::qWait(300);
    shoot(window, QStringLiteral("player-tracks"));
    // The film's own subtitle on, then off again. (Audio tracks cannot be
    // switched on a machine without a sound device: libvlc then decodes no
    // audio at all.)
    const int embedded = tracks->subtitleTracks().last().toMap().value(QStringLiteral("index")).toInt();
    tracks->selectSubtitleTrack(embedded);
    report(QStringLiteral("subtitle.switched"),
        embedded >= 0 && tracks->currentSubtitleTrackIndex() == embedded);
    tracks->setSelectedTab(QStringLiteral("subtitle"));
    QTest::qWait(300);
    shoot(window, QStringLiteral("player-subtitle-on"));
    tracks->selectSubtitleTrack(-1);
    report(QStringLiteral("subtitle.off"), tracks->currentSubtitleTrackIndex() == -1);
    QTest::qWait(300);
    shoot(window, QStringLiteral("player-subtitles"));
    controller->setShowTrackSelector(false);

    // A subtitle size change keeps the film where it was.
    QTest::qWait(1500);
    const double before = controller->displayedPosition();
    tracks->selectSubtitleSize(QStringLiteral("large"));
    waitFor(
        [&] {
            return coordinator.activeEngine() && coordinator.activeEngine()->isPlaying()
                && controller->displayedPosition() > 0.5;
        },
        10000);
    QTest::qWait(1000);
    const double after = controller->displayedPosition();
    report(QStringLiteral("size.before"), before);
    report(QStringLiteral("size.after"), after);

    // A downloaded subtitle goes to libvlc under its label and is selected.
    controller->loadDownloadedSubtitle(
        QUrl::fromLocalFile(MediaFixtures::srtFile()), QStringLiteral("Türkçe · OpenSubtitles"));
    QStringList subtitleNames;
    waitFor(
        [&] {
            subtitleNames.clear();
            for (const QVariant &track : tracks->subtitleTracks())
                subtitleNames.append(track.toMap().value(QStringLiteral("name")).toString());
            return subtitleNames.contains(QStringLiteral("Türkçe · OpenSubtitles"));
        },
        5000);
    report(QStringLiteral("subtitle.tracks"), subtitleNames.join(QLatin1Char('|')));
    int downloadedIndex = -2;
    for (const QVariant &track : tracks->subtitleTracks()) {
        if (track.toMap().value(QStringLiteral("name")).toString()
            == QStringLiteral("Türkçe · OpenSubtitles"))
            downloadedIndex = track.toMap().value(QStringLiteral("index")).toInt();
    }
    report(QStringLiteral("subtitle.downloaded.current"),
        tracks->currentSubtitleTrackIndex() == downloadedIndex);

    // The mini player shows the picture and the film keeps playing.
    controller->togglePictureInPicture();
    QQuickWindow *mini = nullptr;
    waitFor(
        [&] {
            for (QWindow *w : QGuiApplication::topLevelWindows()) {
                if (w != window && w->isVisible() && w->width() == 460)
                    mini = qobject_cast<QQuickWindow *>(w);
            }
            return mini != nullptr;
        },
        5000);
    report(QStringLiteral("mini.open"), mini != nullptr);
    if (mini) {
        const double positionBefore = controller->displayedPosition();
        QTest::qWait(1000);
        // Two pictures a little apart, taken again for a while on a busy
        // machine, where a frame can come late.
        QImage a;
        double changed = 0;
        QElapsedTimer looking;
        looking.start();
        do {
            a = mini->grabWindow();
            QTest::qWait(700);
            changed = changedShare(a, mini->grabWindow(), QRect(20, 60, 420, 120));
        } while (changed <= 0.0005 && looking.elapsed() < 8000);
        report(QStringLiteral("mini.frames.changed"), changed);
        report(QStringLiteral("mini.advanced"), controller->displayedPosition() > positionBefore + 0.5);
        a.save(qEnvironmentVariable("ZUMLI_PLAYER_SHOTS", home.path()) + QStringLiteral("/player-mini.png"));
        shoot(window, QStringLiteral("player-with-mini-open"));
        controller->closeMiniPlayer();
    }
    QTest::qWait(500);

    // Past 30 s, then the back button: position and history are saved.
    for (int i = 0; i < 4 && controller->displayedPosition() <= 31; ++i) {
        const double from = controller->displayedPosition();
        controller->skipForward();
        waitFor([&] { return controller->displayedPosition() > from + 5; }, 5000);
        report(QStringLiteral("skip.%1").arg(i),
            QStringLiteral("%1 -> %2 of %3")
                .arg(from)
                .arg(controller->displayedPosition())
                .arg(controller->engineDuration()));
    }
    QTest::qWait(400);
    const double closedAt = controller->displayedPosition();
    controller->close();
    report(QStringLiteral("closed.at"), closedAt);
    report(QStringLiteral("navigation.cleared"), !navigation.playingMovie().has_value());
    delete view;
    QTest::qWait(200);
    report(QStringLiteral("saved.position"), storage.moviePosition(movie).value_or(-1));
    const QList<WatchHistoryItem> history = storage.getWatchHistory();
    report(QStringLiteral("history"), history.isEmpty() ? QString() : history.first().id);
    report(QStringLiteral("coordinator.after"), coordinator.stateName());
    delete window;
    return 0;
}
