// The program's playback wiring makes no engine at start: registering the
// playback types and showing the views that follow the coordinator (toast
// and badge) leave libvlc, libmpv and the platform player unmade; the first
// play request makes only the engine it starts with. Run in a child process
// so that the shared instances are fresh.

#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/platform/PlaybackService.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "tests/app/CoordinatorTestSupport.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TestDirectories.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <cstdlib>
#include "TestPaths.h"

namespace {

// What was made so far, e.g. "vlc avplayer", "" for nothing.
std::string madeEngines()
{
    std::string made;
    auto add = [&made](bool present, const char *name) {
        if (present)
            made += made.empty() ? name : std::string(" ") + name;
    };
    add(VLCPlaybackService::sharedIfMade() != nullptr, "vlc");
    add(PlaybackService::sharedIfMade() != nullptr, "avplayer");
    add(MPVPlaybackService::sharedIfMade() != nullptr, "mpv");
    return made;
}

[[noreturn]] void finish(bool ok, const std::string &what)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "ok" : "wrong", what.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// The start of the program as far as playback goes, then one play request.
[[noreturn]] void startAndPlay()
{
    TestDirectories directories;
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerPlaybackTypes();

    QQmlEngine engine;
    ApplicationQmlTypes::prepareEngine(engine);
    const QString folder = QDir::cleanPath(QStringLiteral(ZUMLI_FIXTURES_DIR "/../../app/playback"));
    std::vector<std::unique_ptr<QObject>> views;
    for (const char *file : {"PlaybackStatusToastView.qml", "EngineBadgeView.qml"}) {
        QQmlComponent component(&engine, QUrl::fromLocalFile(folder + u'/' + QString::fromLatin1(file)));
        views.emplace_back(component.create());
        if (!views.back())
            finish(false, component.errorString().toStdString());
    }
    PlaybackCoordinator &coordinator = PlaybackCoordinator::shared();
    if (!madeEngines().empty())
        finish(false, "made at start: " + madeEngines());
    for (PlayerKind kind : {PlayerKind::avplayer, PlayerKind::vlc, PlayerKind::mpv}) {
        if (coordinator.hasEngine(kind))
            finish(false, "the coordinator holds " + toRaw(kind).toStdString() + " at start");
    }

    coordinator.play(makeRequest(ContentKind::liveChannel, QStringLiteral("http://127.0.0.1:9/live/u/p/1.ts")));
    if (!waitUntil([&] { return coordinator.hasEngine(PlayerKind::vlc); }, 5000))
        finish(false, "the play request made no engine");
    const std::string made = madeEngines();
    coordinator.stop();
    finish(made == "vlc", "made by a live channel: " + made);
}

} // namespace

TEST(PlaybackEngineStartupTest, EnginesAreMadeOnlyWhenAPlayRequestNeedsThem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startAndPlay(), ::testing::ExitedWithCode(0), "ok: made by a live channel: vlc");
}
