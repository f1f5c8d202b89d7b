// The video surfaces: the shared libvlc drawable moving between containers
// (last embed wins, a layout pass takes it back, a container that stops
// showing gives it back), a rebuilt engine's player taking over, the
// full-screen triggers, the QML views, and real libvlc playback moving
// between surfaces without a restart.

#include "app/playback/FullscreenCoordinator.h"
#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/platform/PlaybackService.h"
#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCDrawableContainerView.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "tests/app/VLCTestSupport.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVideoFrame>
#include <QVideoSink>

#include <chrono>
#include "TestPaths.h"

namespace {

struct CountingSink
{
    QVideoSink sink;
    int frames = 0;
    CountingSink()
    {
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame &frame) {
            if (frame.isValid())
                ++frames;
        });
    }
};

// A window with one container over the whole of it.
struct Surface
{
    QQuickWindow window;
    VLCDrawableContainerView *container;
    CountingSink counter;
    explicit Surface(const QRect &geometry)
    {
        window.setGeometry(geometry);
        container = new VLCDrawableContainerView(window.contentItem());
        container->setSize(geometry.size());
        container->setVideoSink(&counter.sink);
    }
    void show()
    {
        window.show();
        waitUntil([this] { return window.isVisible(); });
    }
};

QVideoFrame testFrame()
{
    QVideoFrame frame(QVideoFrameFormat(QSize(16, 12), QVideoFrameFormat::Format_BGRX8888));
    frame.map(QVideoFrame::WriteOnly);
    std::memset(frame.bits(0), 0x80, size_t(frame.mappedBytes(0)));
    frame.unmap();
    return frame;
}

// Pushes a picture as libvlc's thread would and lets it arrive.
void pushFrame()
{
    VLCActualDrawableView::shared().frameInbox()->push(testFrame());
    pumpEvents(20);
}

// The fixtures folder is an absolute path from the build; this file's own
// path may be relative (a compiler cache rewrites it).
const QString kSourceDir = QDir::cleanPath(QStringLiteral(ZUMLI_FIXTURES_DIR "/../.."));

// The engine and the platform engine the QML views show, registered once.
struct QmlTypes
{
    FakeVLCBackend vlc;
    ManualPlaybackClock clock;
    VLCPlaybackService engine { vlc.backend(), [] { return AppSettings(); }, clock };
    struct NoPlayers : PlaybackServicePlayerFactory
    {
        std::unique_ptr<PlaybackServicePlayer> makePlayer(const QUrl &, ItemKind) override { return nullptr; }
    };
    PlaybackService platform { std::make_shared<NoPlayers>() };
    // Singleton instances serve one engine: every view is made by this one.
    QQmlEngine qml;

    static QmlTypes &instance()
    {
        static QmlTypes *types = [] {
            auto *made = new QmlTypes();
            const char *uri = "ZumliTV.Playback";
            qmlRegisterSingletonInstance<VLCPlaybackService>(uri, 1, 0, "VLCPlaybackService", &made->engine);
            qmlRegisterSingletonInstance<PlaybackService>(uri, 1, 0, "PlaybackService", &made->platform);
            qmlRegisterUncreatableType<VLCMediaPlayer>(
                uri, 1, 0, "VLCMediaPlayer", QStringLiteral("made by the engine"));
            qmlRegisterType<VLCDrawableContainerView>(uri, 1, 0, "VLCDrawableContainerView");
            qmlRegisterType<FullscreenCoordinator>(uri, 1, 0, "FullscreenCoordinator");
            return made;
        }();
        return *types;
    }
};

// A QML view of the application in its own window.
struct QmlView
{
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
    explicit QmlView(const QString &file, const QRect &geometry = QRect(50, 50, 320, 180))
    {
        QQmlComponent component(&QmlTypes::instance().qml,
            QUrl::fromLocalFile(kSourceDir + QStringLiteral("/app/playback/") + file));
        item.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!item) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        window.setGeometry(geometry);
        item->setParentItem(window.contentItem());
        item->setSize(geometry.size());
        window.show();
        waitUntil([this] { return window.isVisible(); });
    }
    template<typename T> T *find() const { return item ? item->findChild<T *>() : nullptr; }
};

} // namespace

TEST(VideoPlayerViewTest, TheSharedDrawableShowsWhereItWasEmbeddedLastAndGoesBackWhenThatStopsShowing)
{
    VLCActualDrawableView &drawable = VLCActualDrawableView::shared();
    FakeVLCMediaPlayer player;
    Surface inline_(QRect(0, 0, 320, 180));
    Surface fullScreen(QRect(0, 0, 640, 360));
    inline_.show();
    fullScreen.show();

    inline_.container->setMediaPlayer(&player);
    EXPECT_TRUE(inline_.container->holdsDrawable());
    EXPECT_EQ(player.drawable(), &drawable);
    pushFrame();
    EXPECT_EQ(inline_.counter.frames, 1);

    // Several pictures before the main thread looks: only the newest shows.
    const qint64 shownBefore = drawable.framesShown();
    for (int i = 0; i < 3; ++i)
        drawable.frameInbox()->push(testFrame());
    pumpEvents(20);
    EXPECT_EQ(drawable.framesShown(), shownBefore + 1);
    EXPECT_EQ(inline_.counter.frames, 2);

    // The full-screen container attaches: the picture moves there, starting
    // with the one shown last (a paused player sends no other).
    fullScreen.container->attachMediaPlayer(&player);
    EXPECT_TRUE(fullScreen.container->holdsDrawable());
    EXPECT_FALSE(inline_.container->holdsDrawable());
    EXPECT_EQ(fullScreen.counter.frames, 1);
    pushFrame();
    EXPECT_EQ(fullScreen.counter.frames, 2);
    EXPECT_EQ(inline_.counter.frames, 2);

    // A layout pass of the inline container takes it back.
    inline_.container->setSize(QSizeF(330, 186));
    EXPECT_TRUE(inline_.container->holdsDrawable());
    EXPECT_EQ(inline_.counter.frames, 3);
    pushFrame();
    EXPECT_EQ(inline_.counter.frames, 4);

    // The full-screen window takes it again and then closes: back inline,
    // which still shows the picture it had.
    fullScreen.container->attachMediaPlayer(&player);
    EXPECT_EQ(fullScreen.counter.frames, 3);
    fullScreen.window.hide();
    EXPECT_TRUE(inline_.container->holdsDrawable());
    EXPECT_EQ(inline_.counter.frames, 4);
    pushFrame();
    EXPECT_EQ(inline_.counter.frames, 5);
    EXPECT_EQ(fullScreen.counter.frames, 3);

    // The player keeps the shared drawable throughout; it was bound once.
    EXPECT_EQ(player.count(QStringLiteral("drawable")), 1);

    // A rebuilt engine's player: the container holding the picture binds it.
    FakeVLCMediaPlayer rebuilt;
    inline_.container->setMediaPlayer(&rebuilt);
    EXPECT_EQ(rebuilt.drawable(), &drawable);
    // A container that does not hold the picture takes the new player
    // without taking the picture from one that shows.
    fullScreen.window.show();
    waitUntil([&] { return fullScreen.window.isVisible(); });
    EXPECT_TRUE(inline_.container->holdsDrawable() || fullScreen.container->holdsDrawable());
    inline_.container->embed();
    fullScreen.container->setMediaPlayer(&rebuilt);
    EXPECT_TRUE(inline_.container->holdsDrawable());
    EXPECT_EQ(fullScreen.container->mediaPlayer(), &rebuilt);

    // A container that goes away while holding the picture gives it back.
    {
        Surface mini(QRect(900, 500, 460, 259));
        mini.show();
        mini.container->attachMediaPlayer(&rebuilt);
        EXPECT_TRUE(mini.container->holdsDrawable());
    }
    EXPECT_NE(drawable.container(), nullptr);
    EXPECT_TRUE(inline_.container->holdsDrawable() || fullScreen.container->holdsDrawable());
}

TEST(VideoPlayerViewTest, FullScreenIsEnteredOnceForEachNewPositiveTrigger)
{
    QQuickWindow window;
    QQuickItem view(window.contentItem());
    FullscreenCoordinator coordinator;
    coordinator.setView(&view);
    int entered = 0;
    QObject::connect(&coordinator, &FullscreenCoordinator::isFullScreenChanged, [&] {
        if (coordinator.isFullScreen())
            ++entered;
    });
    struct Step
    {
        const char *name;
        bool active;
        int trigger;
        bool exitFirst;
        int enteredAfter;
        int lastHandled;
    };
    const Step steps[] = {
        { "zero", true, 0, false, 0, 0 },
        { "negative", true, -3, false, 0, 0 },
        { "first request", true, 1, false, 1, 1 },
        { "while full screen", true, 2, false, 1, 2 },
        { "the same value again after leaving", true, 2, true, 1, 2 },
        { "without a player", false, 3, false, 1, 2 },
        { "a new value", true, 4, false, 2, 4 },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.exitFirst)
            coordinator.exitFullScreen();
        coordinator.setActive(step.active);
        coordinator.handleFullscreenTrigger(step.trigger);
        // Entered after the current event, not at once.
        pumpEvents(10);
        EXPECT_EQ(entered, step.enteredAfter);
        EXPECT_EQ(coordinator.lastHandledTrigger(), step.lastHandled);
    }
    EXPECT_TRUE(coordinator.isFullScreen());
    EXPECT_EQ(coordinator.screen(), window.screen());
}

TEST(VideoPlayerViewTest, TheLibvlcViewMovesThePictureToItsFullScreenWindowAndBackWithoutTouchingTheStream)
{
    QmlTypes &types = QmlTypes::instance();
    VLCPlaybackService &engine = types.engine;
    QmlView inlineView(QStringLiteral("vlc/VLCVideoPlayerView.qml"));
    auto *container = inlineView.find<VLCDrawableContainerView>();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->holdsDrawable());
    auto &player = *static_cast<FakeVLCMediaPlayer *>(engine.mediaPlayer());
    EXPECT_EQ(player.drawable(), &VLCActualDrawableView::shared());

    // A stream plays through the drawable the view gave the player.
    engine.playStream(QStringLiteral("http://panel.example/live/u/p/7.ts"));
    ASSERT_NE(engine.media(), nullptr);
    player.calls.clear();

    inlineView.item->setProperty("fullscreenTrigger", 1);
    ASSERT_TRUE(waitUntil([&] { return inlineView.item->property("isFullScreen").toBool(); }));
    ASSERT_TRUE(waitUntil(
        [&] { return !container->holdsDrawable() && VLCActualDrawableView::shared().container(); }));
    VLCDrawableContainerView *fullScreenContainer = VLCActualDrawableView::shared().container();
    ASSERT_NE(fullScreenContainer, nullptr);
    EXPECT_TRUE(fullScreenContainer->window()->visibility() == QWindow::FullScreen);

    QMetaObject::invokeMethod(inlineView.item.get(), "exitFullScreen");
    ASSERT_TRUE(waitUntil([&] { return container->holdsDrawable(); }));

    // A second view (the mini-player's) takes it; closing it gives it back.
    {
        QmlView mini(QStringLiteral("vlc/VLCVideoPlayerView.qml"), QRect(900, 500, 460, 259));
        auto *miniContainer = mini.find<VLCDrawableContainerView>();
        ASSERT_NE(miniContainer, nullptr);
        EXPECT_TRUE(waitUntil([&] { return miniContainer->holdsDrawable(); }));
    }
    EXPECT_TRUE(container->holdsDrawable());

    // None of it reached the player or the stream.
    EXPECT_EQ(player.calls, QStringList());
    EXPECT_NE(engine.media(), nullptr);
    engine.stop();
}

TEST(VideoPlayerViewTest, ThePlatformViewGivesItsSinkToTheEngineAndClearsItWhenGivenNoPlayer)
{
    QmlTypes &types = QmlTypes::instance();
    QmlView view(QStringLiteral("platform/CustomVideoPlayer.qml"));
    ASSERT_NE(view.item, nullptr);
    QVideoSink *inlineSink = types.platform.videoSink();
    ASSERT_NE(inlineSink, nullptr);

    view.item->setProperty("fullscreenTrigger", 1);
    ASSERT_TRUE(
        waitUntil([&] { return types.platform.videoSink() && types.platform.videoSink() != inlineSink; }));
    QMetaObject::invokeMethod(view.item.get(), "exitFullScreen");
    ASSERT_TRUE(waitUntil([&] { return types.platform.videoSink() == inlineSink; }));

    view.item->setProperty("player", QVariant::fromValue<QObject *>(nullptr));
    EXPECT_EQ(types.platform.videoSink(), nullptr);
}

// Real libvlc: the picture moves between surfaces while the stream goes on.
TEST(VideoPlayerViewTest, MovingARunningLibvlcStreamBetweenSurfacesDoesNotRestartIt)
{
    FakeHttpServer server;
    server.serveDirectory(QStringLiteral("/media"), MediaFixtures::directory());
    VLCPlaybackService engine(
        VLCPlaybackService::nativeBackend({ QStringLiteral("--aout=dummy") }), [] { return AppSettings(); });
    Surface inline_(QRect(0, 0, 320, 240));
    Surface mini(QRect(900, 500, 460, 259));
    inline_.show();
    mini.show();
    inline_.container->setMediaPlayer(engine.mediaPlayer());
    ASSERT_TRUE(inline_.container->holdsDrawable());

    PlaybackRequest request;
    request.id = QStringLiteral("7");
    request.streamURL = server.url(QStringLiteral("/media/clip.ts"));
    request.contentKind = ContentKind::liveChannel;
    engine.load(request);
    const int limit = int(std::chrono::duration_cast<std::chrono::milliseconds>(
        PlaybackCoordinator::startLimit(ContentKind::liveChannel, PlayerKind::vlc))
                              .count());
    ASSERT_TRUE(waitUntil([&] { return engine.isActivelyPlaying() && inline_.counter.frames > 3; }, limit));
    const auto media = engine.media();

    mini.container->attachMediaPlayer(engine.mediaPlayer());
    const double movedAt = engine.currentTime();
    const int inlineFrames = inline_.counter.frames;
    ASSERT_TRUE(waitUntil([&] { return mini.counter.frames > 10; }, 3000));
    EXPECT_LE(inline_.counter.frames, inlineFrames + 1);

    mini.window.hide();
    const int miniFrames = mini.counter.frames;
    ASSERT_TRUE(waitUntil([&] { return inline_.counter.frames > inlineFrames + 10; }, 3000));
    EXPECT_LE(mini.counter.frames, miniFrames + 1);

    // The same stream throughout, its time never going back.
    EXPECT_EQ(engine.media(), media);
    EXPECT_GT(engine.currentTime(), movedAt + 0.5);
    EXPECT_TRUE(engine.isPlaying());
    engine.stop();
}
