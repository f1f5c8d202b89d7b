// Settings changed while a film plays, on a real (virtual) X display,
// through the real coordinator and libvlc. The film player shows a local
// film with a downloaded subtitle file; the settings screen, in a second
// window, then changes the subtitle size (a style change) while the film
// plays and the buffer level while it is paused. libvlc starts the stream
// again under the new settings each time; the probe reports the position
// before and after, whether the film plays or stays paused, and whether the
// subtitle file is still there. Every step prints "key=value" lines; the
// test decides. With ZUMLI_PLAYER_SHOTS set, window pictures go there.

#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/screens/player/MoviePlayerController.h"
#include "app/screens/settings/SettingsController.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/LocalizationManager.h"
#include "tests/gui/ProbeSupport/FilmPlayerStage.h"
#include "tests/gui/ProbeSupport/ProbeSupport.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/PositionTrail.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <memory>

using ProbeSupport::changedShare;
using ProbeSupport::report;
using ProbeSupport::shoot;
using ProbeSupport::waitFor;

namespace {

const QString kSubtitleName = QStringLiteral("Türkçe · OpenSubtitles");

bool hasSubtitleFile(const VLCPlaybackService &vlc)
{
    for (const auto &track : vlc.subtitleTracks()) {
        if (track.name == kSubtitleName)
            return true;
    }
    return false;
}

// Waits until libvlc holds the stream again and stands at `at` (give or
// take a second), or gives up.
bool waitForPosition(const VLCPlaybackService &vlc, double at, int ms)
{
    return waitFor([&] { return vlc.media() && std::abs(vlc.currentTime() - at) < 1.0; }, ms);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    ProbeSupport::isolateIn(home.path());
    QGuiApplication app(argc, argv);
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();
    LocalizationManager::shared().setCurrentLanguage(AppLanguage::english);

    FilmPlayerStage stage(home.path());
    QString error;
    if (!stage.open(error)) {
        report(QStringLiteral("opened"), false);
        QTextStream(stdout) << error;
        return 1;
    }
    PlaybackCoordinator &coordinator = PlaybackCoordinator::shared();
    const bool playing = stage.waitUntilPlaying();
    report(QStringLiteral("playing"), playing ? coordinator.stateEngine() : QStringLiteral("no"));
    VLCPlaybackService *vlc = VLCPlaybackService::sharedIfMade();
    if (!playing || !vlc)
        return 1;
    MoviePlayerController *player = stage.controller();
    // libvlc makes a new media player each time it starts the stream again.
    int restarts = 0;
    QObject::connect(vlc, &VLCPlaybackService::mediaPlayerChanged, [&] { ++restarts; });

    // The settings screen as the navigation shows it.
    QQmlComponent settingsComponent(
        &stage.engine(), QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Settings/SettingsView.qml")));
    auto settingsWindow = std::make_unique<QQuickWindow>();
    settingsWindow->resize(1280, 800);
    settingsWindow->show();
    std::unique_ptr<QObject> made(settingsComponent.createWithInitialProperties(
        { { QStringLiteral("navigation"), QVariant::fromValue(&stage.navigation()) } },
        stage.engine().rootContext()));
    auto *settingsView = qobject_cast<QQuickItem *>(made.get());
    auto *settings
        = settingsView ? settingsView->property("controller").value<SettingsController *>() : nullptr;
    report(QStringLiteral("settings.view"), settings != nullptr);
    if (!settings) {
        QTextStream(stdout) << settingsComponent.errorString();
        return 1;
    }
    settingsView->setParentItem(settingsWindow->contentItem());
    settingsView->setSize(QSizeF(1280, 800));
    settings->selectSection(QStringLiteral("playback"));

    // A downloaded subtitle file, which a restart must bring along.
    player->loadDownloadedSubtitle(QUrl::fromLocalFile(MediaFixtures::srtFile()), kSubtitleName);
    report(QStringLiteral("subtitle.loaded"), waitFor([&] { return hasSubtitleFile(*vlc); }, 20000));

    // A style change while the film plays, some seconds in.
    waitFor([&] { return vlc->currentTime() > 6; }, 20000);
    QTest::qWait(500);
    const double styleBefore = vlc->currentTime();
    const int restartsBeforeStyle = restarts;
    settings->values()->setFontSize(settings->values()->fontSize() == QLatin1String("large")
            ? QStringLiteral("medium")
            : QStringLiteral("large"));
    report(QStringLiteral("style.toast"), settings->toast()->message());
    report(QStringLiteral("style.before"), styleBefore);
    report(QStringLiteral("style.restarted"), waitFor([&] { return restarts > restartsBeforeStyle; }, 10000));
    // Playing again after the restart: where it went on from. It comes back
    // by a seek, so the trail of positions leaps there (played on from 0:00,
    // it would climb in small steps).
    PositionTrail trail;
    waitFor(
        [&] {
            trail.look(vlc->currentTime());
            return vlc->media() && !vlc->isRestartingItself() && vlc->isPlaying()
                && vlc->currentTime() >= styleBefore - 1.0;
        },
        30000);
    report(QStringLiteral("style.after"), vlc->currentTime());
    const std::optional<double> step = trail.stepInto(styleBefore - 1.0);
    report(QStringLiteral("style.step"), step ? *step : -1.0);
    report(QStringLiteral("style.trail"), trail.describe());
    waitFor([&] { return hasSubtitleFile(*vlc); }, 20000);
    QTest::qWait(1200);
    report(QStringLiteral("style.playing"), vlc->isPlaying());
    report(QStringLiteral("style.subtitle"), hasSubtitleFile(*vlc));
    // Two pictures a little apart, taken again for up to 8 s: a loaded
    // machine can hold a frame back.
    const QRect picture(40, 200, 800, 360);
    double framesChanged = 0;
    for (QDeadlineTimer looking(8000); framesChanged <= 0.001 && !looking.hasExpired();) {
        const QImage first = stage.window()->grabWindow();
        QTest::qWait(700);
        framesChanged = std::max(framesChanged, changedShare(first, stage.window()->grabWindow(), picture));
    }
    report(QStringLiteral("style.frames.changed"), framesChanged);
    shoot(stage.window(), QStringLiteral("settings-style-player"));
    shoot(settingsWindow.get(), QStringLiteral("settings-style-screen"));

    // A buffer level change while the film is paused. The pause is asked of
    // the engine itself: the screen's play/pause button follows what the
    // engine shows at that moment, which on a busy machine may still be
    // buffering after the restart (and would then mean play).
    vlc->pause();
    waitFor([&] { return !vlc->isPlaying() && vlc->isPausedOnRequest(); }, 5000);
    // libvlc takes the pause in its own time: wait (up to 10 s) until the
    // position stands over more than two of the engine's readings.
    for (QDeadlineTimer standing(10000); !standing.hasExpired();) {
        const double seen = vlc->currentTime();
        QTest::qWait(600);
        if (std::abs(vlc->currentTime() - seen) < 0.01)
            break;
    }
    const double bufferBefore = vlc->currentTime();
    const int restartsBeforeBuffer = restarts;
    // What the engine tells from here on, for the test's failure message.
    QStringList trace;
    QElapsedTimer traceClock;
    traceClock.start();
    const auto note = [&] {
        const VLCMediaPlayer *player = vlc->mediaPlayer();
        trace << QStringLiteral("%1 ms: time %2, playing %3, buffering %4, held %5, libvlc state %6, restarts %7")
                     .arg(traceClock.elapsed())
                     .arg(vlc->currentTime())
                     .arg(vlc->isPlaying())
                     .arg(vlc->isBuffering())
                     .arg(vlc->heldSeekPosition().value_or(-1))
                     .arg(player ? int(player->state()) : -1)
                     .arg(restarts);
    };
    QObject::connect(vlc, &VLCPlaybackService::currentTimeChanged, note);
    QObject::connect(vlc, &VLCPlaybackService::isPlayingChanged, note);
    QObject::connect(vlc, &VLCPlaybackService::isBufferingChanged, note);
    const QString level = settings->values()->bufferLevel() == QLatin1String("high") ? QStringLiteral("low")
                                                                                     : QStringLiteral("high");
    settings->selectBufferLevel(level);
    report(QStringLiteral("buffer.toast"), settings->toast()->message());
    report(QStringLiteral("buffer.before"), bufferBefore);
    report(
        QStringLiteral("buffer.restarted"), waitFor([&] { return restarts > restartsBeforeBuffer; }, 10000));
    report(QStringLiteral("buffer.back"), waitForPosition(*vlc, bufferBefore, 20000));
    waitFor([&] { return hasSubtitleFile(*vlc); }, 20000);
    // Long enough that a film that went on playing would have moved.
    QTest::qWait(2500);
    report(QStringLiteral("buffer.after"), vlc->currentTime());
    report(QStringLiteral("buffer.playing"), vlc->isPlaying());
    report(QStringLiteral("buffer.subtitle"), hasSubtitleFile(*vlc));
    report(
        QStringLiteral("buffer.stored"), toRaw(StorageService::shared().loadSettings().bufferLevel) == level);

    // And it plays on from there.
    vlc->play();
    const double resumedFrom = vlc->currentTime();
    report(QStringLiteral("resumed"), waitFor([&] { return vlc->currentTime() > resumedFrom + 1.0; }, 10000));
    report(QStringLiteral("resume.trace"), trace.join(QStringLiteral(" | ")));

    made.reset();
    settingsWindow.reset();
    stage.closeView();
    QTest::qWait(200);
    report(QStringLiteral("coordinator.after"), coordinator.stateName());
    return 0;
}
