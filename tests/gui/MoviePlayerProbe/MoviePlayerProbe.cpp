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
#include "app/services/ThemeManager.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "tests/gui/ProbeSupport/FilmPlayerStage.h"
#include "tests/gui/ProbeSupport/ProbeSupport.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/PositionTrail.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <functional>

using ProbeSupport::changedShare;
using ProbeSupport::report;
using ProbeSupport::shoot;
using ProbeSupport::waitFor;

int main(int argc, char **argv)
{
    QTemporaryDir home;
    ProbeSupport::isolateIn(home.path());
    QGuiApplication app(argc, argv);
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();

    FilmPlayerStage stage(home.path());
    QString error;
    const bool opened = stage.open(error);
    report(QStringLiteral("film"), opened);
    report(QStringLiteral("view"), opened);
    if (!opened) {
        QTextStream(stdout) << error;
        return 1;
    }
    // The side panel holds the film's details from the moment the view
    // stands, before any frame is drawn (no empty column while it starts).
    const auto *panelTitle = stage.view()->findChild<QQuickItem *>(QStringLiteral("sidePanelTitle"));
    report(QStringLiteral("sidepanel.at.once"),
        panelTitle && panelTitle->isVisible() ? panelTitle->property("text").toString() : QStringLiteral("none"));
    StorageService &storage = StorageService::shared();
    const Movie &movie = stage.movie();
    NavigationManager &navigation = stage.navigation();
    QQuickWindow *window = stage.window();
    MoviePlayerController *controller = stage.controller();
    PlaybackCoordinator &coordinator = PlaybackCoordinator::shared();
    // The probe reads the controls: their auto-hide (3 s into playing, on
    // the real clock) is not what it checks, and a busy machine outlasts it.
    controller->setAutoHideEnabled(false);

    // Playing through the coordinator, with frames under the overlays.
    const bool playing = stage.waitUntilPlaying();
    report(QStringLiteral("playing"), playing ? coordinator.stateEngine() : QStringLiteral("no"));
    if (!playing)
        return 1;
    // The controls show as the film starts (their auto-hide is pinned off).
    report(QStringLiteral("controls.visible"), controller->showControls());
    // The test film moves in parts of the picture only, and a loaded machine
    // can hold a frame back: look again for up to 8 s.
    QTest::qWait(800);
    const QRect picture(40, 200, 800, 360);
    double framesChanged = 0;
    QElapsedTimer looking;
    looking.start();
    while (framesChanged <= 0.001 && looking.elapsed() < 8000) {
        const QImage first = window->grabWindow();
        QTest::qWait(700);
        framesChanged = std::max(framesChanged, changedShare(first, window->grabWindow(), picture));
    }
    report(QStringLiteral("frames.changed"), framesChanged);
    // The screenshot shows the controls over the picture, as a click brings
    // them back.
    if (!controller->showControls())
        controller->toggleControls();
    QTest::qWait(400);
    shoot(window, QStringLiteral("player-controls"));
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

    // Pictures only (when asked for): the other sheets, and the player with
    // its sheets in the light appearance.
    if (!qEnvironmentVariableIsEmpty("ZUMLI_PLAYER_SHOTS")) {
        const auto sheet = [&](const QString &name, const std::function<void(bool)> &show) {
            show(true);
            QTest::qWait(600);
            shoot(window, name);
            show(false);
            QTest::qWait(400);
        };
        for (const QString &mode : { QStringLiteral("dark"), QStringLiteral("light") }) {
            ThemeManager::shared().setThemeModeName(mode);
            QTest::qWait(300);
            shoot(window, QStringLiteral("player-controls-") + mode);
            sheet(QStringLiteral("player-tracks-") + mode,
                [&](bool on) { controller->setShowTrackSelector(on); });
            sheet(QStringLiteral("player-video-info-") + mode,
                [&](bool on) { controller->setShowVideoInfo(on); });
            sheet(QStringLiteral("player-online-subtitles-") + mode, [&](bool on) {
                if (on)
                    controller->openOnlineSubtitleSearch();
                else
                    controller->setShowOnlineSubtitleSheet(false);
            });
        }
        ThemeManager::shared().setThemeModeName(QStringLiteral("dark"));
    }

    // A subtitle size change keeps the film where it was, with the
    // subtitle track that was chosen.
    tracks->selectSubtitleTrack(embedded);
    QTest::qWait(1500);
    // libvlc is made anew and the film comes back by a seek: the trail of
    // positions leaps there (played on from 0:00, it would climb in small
    // steps).
    const double before = controller->displayedPosition();
    VLCPlaybackService *vlc = VLCPlaybackService::sharedIfMade();
    PositionTrail trail;
    tracks->selectSubtitleSize(QStringLiteral("large"));
    report(QStringLiteral("size.restarted"), vlc && vlc->isRestartingItself());
    waitFor(
        [&] {
            trail.look(controller->displayedPosition());
            return vlc && !vlc->isRestartingItself() && coordinator.activeEngine()
                && coordinator.activeEngine()->isPlaying() && controller->displayedPosition() >= before - 0.5;
        },
        20000);
    const double after = controller->displayedPosition();
    const std::optional<double> step = trail.stepInto(before - 0.5);
    report(QStringLiteral("size.before"), before);
    report(QStringLiteral("size.after"), after);
    // A film that never went back leaps "inf".
    report(QStringLiteral("size.step"), step ? *step : -1.0);
    report(QStringLiteral("size.trail"), trail.describe());
    // The track comes back once the new stream lists it.
    report(QStringLiteral("size.subtitle.kept"),
        waitFor([&] { return tracks->currentSubtitleTrackIndex() == embedded; }, 10000));
    report(QStringLiteral("size.subtitle.current"), tracks->currentSubtitleTrackIndex());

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
        report(QStringLiteral("mini.advanced"),
            waitFor([&] { return controller->displayedPosition() > positionBefore + 0.5; }, 10000));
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
    stage.closeView();
    QTest::qWait(200);
    report(QStringLiteral("saved.position"), storage.moviePosition(movie).value_or(-1));
    const QList<WatchHistoryItem> history = storage.getWatchHistory();
    report(QStringLiteral("history"), history.isEmpty() ? QString() : history.first().id);
    report(QStringLiteral("coordinator.after"), coordinator.stateName());
    return 0;
}
