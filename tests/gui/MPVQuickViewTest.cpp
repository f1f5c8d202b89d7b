// The libmpv engine's Qt Quick view on a real (virtual) X display with
// Mesa's OpenGL: real frames reach the window, the picture is the right way
// up, and moving the view into another window (as the fullscreen and
// mini-player windows do) makes a new render context there while the
// stream goes on. The render context stays with its window while the view
// is out of every window (the player screen closed), so the next stream
// there loads at once, and it goes with that window when the window closes.
//
// The drawing half runs in a child process of this test executable, on the
// "xcb" platform of the display (the test main itself runs off screen).

#include "VirtualDisplay.h"
#include "app/playback/mpv/MPVOpenGLView.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/BrightRows.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SubtitledFilm.h"
#include "tests/support/TestDirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <cmath>
#include "TestPaths.h"

namespace {

const char kChildVariable[] = "ZUMLI_MPV_VIEW_CHILD";

// Stable points of the generated test pattern (320x240): bars that a
// picture mirrored left to right fails.
struct PatternPoint
{
    int x, y;
    QColor colour;
};
const PatternPoint kPattern[] = {
    { 10, 10, QColor(0, 0, 0) },
    { 100, 20, QColor(255, 0, 255) },
    { 140, 20, QColor(0, 0, 255) },
    { 180, 20, QColor(255, 255, 0) },
    { 220, 20, QColor(0, 255, 0) },
    { 310, 10, QColor(255, 255, 255) },
};

// Share of the pixels of rows [from, to) that are no pure bar colour. The
// pattern's moving colour band lies in rows 180 to 210; the rows mirrored
// from it hold only bars.
double mixedShare(const QImage &image, int from, int to)
{
    int mixed = 0, all = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < image.width(); ++x, ++all) {
            const QColor c = image.pixelColor(x, y);
            for (const int v : { c.red(), c.green(), c.blue() }) {
                if (v >= 40 && v <= 215) {
                    ++mixed;
                    break;
                }
            }
        }
    }
    return all ? double(mixed) / all : 0;
}

std::string patternMismatch(const QImage &picture)
{
    if (picture.isNull())
        return "no picture";
    const QImage image = picture.scaled(320, 240).convertToFormat(QImage::Format_RGB32);
    std::string why;
    for (const PatternPoint &p : kPattern) {
        const QColor seen = image.pixelColor(p.x, p.y);
        if (std::abs(seen.red() - p.colour.red()) > 50 || std::abs(seen.green() - p.colour.green()) > 50
            || std::abs(seen.blue() - p.colour.blue()) > 50)
            why += QStringLiteral("(%1,%2) is %3 not %4; ")
                       .arg(p.x)
                       .arg(p.y)
                       .arg(seen.name(), p.colour.name())
                       .toStdString();
    }
    // Upside down, the band would lie near the top.
    if (mixedShare(image, 185, 206) < 0.4 || mixedShare(image, 34, 55) > 0.15)
        why += "the colour band is not near the bottom; ";
    return why;
}

// The project's folder: ZUMLI_SOURCE_DIR, else two levels above the
// fixtures folder (an absolute path from the build; this file's own path may
// be relative, as a compiler cache rewrites it).
QString sourceDirectory()
{
    const QString given = qEnvironmentVariable("ZUMLI_SOURCE_DIR");
    if (!given.isEmpty())
        return given;
    return QDir::cleanPath(QStringLiteral(ZUMLI_FIXTURES_DIR "/../.."));
}

// A window holding one MPVVideoPlayerView (the application's QML wrapper)
// for `engine`.
struct PlayerWindow
{
    QQuickWindow window;
    std::unique_ptr<QQuickItem> wrapper;

    PlayerWindow(QQmlEngine &qml, MPVPlaybackService &engine, QPoint position)
    {
        window.setGeometry(QRect(position, QSize(320, 240)));
        window.setColor(Qt::darkGray);
        wrapper = makeWrapper(qml, engine, window);
        window.show();
    }

    // A wrapper filling `window`.
    static std::unique_ptr<QQuickItem> makeWrapper(
        QQmlEngine &qml, MPVPlaybackService &engine, QQuickWindow &window)
    {
        QQmlComponent component(&qml,
            QUrl::fromLocalFile(sourceDirectory() + QStringLiteral("/app/playback/mpv/MPVVideoPlayerView.qml")));
        QObject *made = component.createWithInitialProperties(
            { { QStringLiteral("service"), QVariant::fromValue<QObject *>(&engine) } });
        if (!made)
            throw std::runtime_error("MPVVideoPlayerView: " + component.errorString().toStdString());
        std::unique_ptr<QQuickItem> wrapper(qobject_cast<QQuickItem *>(made));
        wrapper->setParentItem(window.contentItem());
        wrapper->setSize(QSizeF(320, 240));
        return wrapper;
    }
};

// Runs the test `childTest` of the suite MPVQuickViewOnDisplay in a child
// process on a virtual display; what it reports is a failure here.
void runOnDisplay(const QString &childTest)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    TestDirectories dirs;

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=MPVQuickViewOnDisplay.") + childTest });
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool finished = child.waitForFinished(120000);
    if (!finished)
        child.kill();
    const QString output = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(finished) << "the drawing process hung:\n" << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

bool isChildOnDisplay()
{
    return qEnvironmentVariableIsSet(kChildVariable) && QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

TEST(MPVQuickView, DrawsRealFramesOnAVirtualDisplay)
{
    runOnDisplay(QStringLiteral("DISABLED_DrawsFramesAndMovesToAnotherWindow"));
}

TEST(MPVQuickView, KeepsTheRenderContextWithItsWindowWhileTheViewIsAway)
{
    runOnDisplay(QStringLiteral("DISABLED_KeepsTheRenderContextWithItsWindow"));
}

TEST(MPVQuickView, ALargerSubtitleSizeDrawsTallerLetters)
{
    runOnDisplay(QStringLiteral("DISABLED_SubtitleSizes"));
}

// Runs only in the child process started above: a black film with capital
// cues, drawn by libmpv in a window at each stored size; the letters are
// measured in the window's picture.
TEST(MPVQuickViewOnDisplay, DISABLED_SubtitleSizes)
{
    if (!isChildOnDisplay())
        GTEST_SKIP() << "runs as the child of MPVQuickView.ALargerSubtitleSizeDrawsTallerLetters";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString film = SubtitledFilm::make(dir.path(), 240);
    ASSERT_FALSE(film.isEmpty());
    MPVPlaybackService::registerQmlTypes();
    QQmlEngine qml;

    using Size = SubtitleSettings::SubtitleFontSize;
    std::map<Size, int> heights;
    for (Size size : SubtitleSettings::allFontSizes) {
        AppSettings settings;
        settings.subtitleSettings.fontSize = size;
        MPVPlaybackService engine([&] { return settings; }, [] { return QStringLiteral("Off"); },
            PlaybackClock::system(), { { QStringLiteral("ao"), QStringLiteral("null") } });
        auto window = std::make_unique<PlayerWindow>(qml, engine, QPoint(0, 0));
        ASSERT_TRUE(waitUntil([&] { return window->window.isExposed(); }, 10000));
        engine.load(QUrl::fromLocalFile(film).toString());
        ASSERT_TRUE(waitUntil([&] { return engine.hasProducedPlaybackOutput(); }, 20000))
            << engine.errorMessage().toStdString();
        int tallest = 0;
        // The tallest letters of the pictures over a few seconds of cues.
        waitUntil(
            [&] {
                tallest = std::max(tallest, brightRowsHeight(window->window.grabWindow()));
                return engine.currentTime() > 4;
            },
            20000);
        heights[size] = tallest;
        engine.stop();
        window.reset();
        pumpEvents(100);
    }
    const std::string shown = QStringLiteral("small %1, medium %2, large %3, extra large %4")
                                  .arg(heights[Size::small])
                                  .arg(heights[Size::medium])
                                  .arg(heights[Size::large])
                                  .arg(heights[Size::extraLarge])
                                  .toStdString();
    EXPECT_GT(heights[Size::small], 0) << shown;
    EXPECT_LT(heights[Size::small], heights[Size::medium]) << shown;
    EXPECT_LT(heights[Size::medium], heights[Size::large]) << shown;
    EXPECT_LT(heights[Size::large], heights[Size::extraLarge]) << shown;
}

// Runs only in the child process started above.
TEST(MPVQuickViewOnDisplay, DISABLED_DrawsFramesAndMovesToAnotherWindow)
{
    if (!isChildOnDisplay())
        GTEST_SKIP() << "runs as the child of MPVQuickView.DrawsRealFramesOnAVirtualDisplay";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    std::setlocale(LC_NUMERIC, "C");

    FakeHttpServer server;
    server.serveDirectory(QStringLiteral("/media"), MediaFixtures::directory());
    AppSettings settings;
    MPVPlaybackService engine([&] { return settings; }, [] { return QStringLiteral("Off"); },
        PlaybackClock::system(), { { QStringLiteral("ao"), QStringLiteral("null") } });
    MPVPlaybackService::registerQmlTypes();
    QQmlEngine qml;

    auto first = std::make_unique<PlayerWindow>(qml, engine, QPoint(0, 0));
    ASSERT_TRUE(waitUntil([&] { return first->window.isExposed(); }, 10000));
    EXPECT_EQ(engine.attachedView(), engine.sharedVideoView());
    EXPECT_EQ(engine.sharedVideoView()->parentItem(), first->wrapper.get());

    // A stream slow to answer: the view draws (black) with its render
    // context, but no frame of the stream has been drawn yet.
    FakeResponse slow;
    slow.filePath = MediaFixtures::mpegTs();
    slow.delayMs = 2500;
    server.onGet(QStringLiteral("/slow.ts"), slow);
    engine.load(server.url(QStringLiteral("/slow.ts")));
    // The view draws as soon as it has made the context.
    ASSERT_TRUE(waitUntil([&] { return engine.hasRenderContext(); }, 10000));
    pumpEvents(300);
    EXPECT_FALSE(engine.hasProducedPlaybackOutput()) << "a black picture counted as the stream's output";

    engine.load(server.url(QStringLiteral("/media/") + QFileInfo(MediaFixtures::mpegTs()).fileName()));
    ASSERT_TRUE(
        waitUntil([&] { return engine.hasProducedPlaybackOutput() && engine.currentTime() > 0.5; }, 20000))
        << engine.errorMessage().toStdString();
    const QImage firstPicture = first->window.grabWindow();
    firstPicture.save(QStringLiteral(ZUMLI_GUI_OUTPUT_DIR "/mpv-view-first-window.png"));
    EXPECT_EQ(patternMismatch(firstPicture), "");

    // Into another window, as the fullscreen player does.
    double lowest = 1e9;
    QObject scope; // ends the connection before `lowest` goes
    QObject::connect(&engine, &MPVPlaybackService::currentTimeChanged, &scope,
        [&] { lowest = std::min(lowest, engine.currentTime()); });
    const double beforeMove = engine.currentTime();
    auto second = std::make_unique<PlayerWindow>(qml, engine, QPoint(400, 0));
    ASSERT_TRUE(waitUntil([&] { return second->window.isExposed(); }, 10000));
    EXPECT_EQ(engine.sharedVideoView()->parentItem(), second->wrapper.get());
    EXPECT_EQ(engine.sharedVideoView()->window(), &second->window);

    QImage secondPicture;
    const bool drawn = waitUntil(
        [&] {
            secondPicture = second->window.grabWindow();
            return patternMismatch(secondPicture).empty();
        },
        10000);
    secondPicture.save(QStringLiteral(ZUMLI_GUI_OUTPUT_DIR "/mpv-view-second-window.png"));
    EXPECT_TRUE(drawn) << patternMismatch(secondPicture);
    const double afterMove = engine.currentTime();
    EXPECT_TRUE(waitUntil([&] { return engine.currentTime() > afterMove; }, 10000))
        << "time stopped after the move at " << afterMove << " s";
    EXPECT_GE(lowest, beforeMove) << "the stream started again";
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FALSE(engine.error().has_value()) << engine.errorMessage().toStdString();

    // A channel change: the next stream's render context takes the place of
    // the last one in the same window.
    engine.load(server.url(QStringLiteral("/media/") + QFileInfo(MediaFixtures::mkvWithTracks()).fileName()));
    EXPECT_FALSE(engine.hasProducedPlaybackOutput());
    ASSERT_TRUE(
        waitUntil([&] { return engine.hasProducedPlaybackOutput() && engine.currentTime() > 0.3; }, 20000))
        << engine.errorMessage().toStdString();
    EXPECT_EQ(patternMismatch(second->window.grabWindow()), "");

    // The first window closes; the stream stops and the view outlives both.
    first.reset();
    engine.stop();
    pumpEvents(200);
    second.reset();
    pumpEvents(200);
    // The stopped handle is kept a few seconds for a next stream.
    EXPECT_TRUE(waitUntil([&] { return !engine.hasHandle(); }, 15000));
}

// Runs only in the child process started above.
TEST(MPVQuickViewOnDisplay, DISABLED_KeepsTheRenderContextWithItsWindow)
{
    if (!isChildOnDisplay())
        GTEST_SKIP() << "runs as the child of MPVQuickView.KeepsTheRenderContextWithItsWindowWhileTheViewIsAway";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    std::setlocale(LC_NUMERIC, "C");

    FakeHttpServer server;
    server.serveDirectory(QStringLiteral("/media"), MediaFixtures::directory());
    const auto media = [&](const QString &file) {
        return server.url(QStringLiteral("/media/") + QFileInfo(file).fileName());
    };
    AppSettings settings;
    MPVPlaybackService engine([&] { return settings; }, [] { return QStringLiteral("Off"); },
        PlaybackClock::system(), { { QStringLiteral("ao"), QStringLiteral("null") } });
    MPVPlaybackService::registerQmlTypes();
    QQmlEngine qml;

    auto home = std::make_unique<PlayerWindow>(qml, engine, QPoint(0, 0));
    ASSERT_TRUE(waitUntil([&] { return home->window.isExposed(); }, 10000));
    engine.load(media(MediaFixtures::mpegTs()));
    ASSERT_TRUE(waitUntil([&] { return engine.hasProducedPlaybackOutput(); }, 20000))
        << engine.errorMessage().toStdString();

    // The player screen closes: the view leaves the window, which stays, and
    // the stream stops.
    home->wrapper.reset();
    engine.stop();
    EXPECT_EQ(engine.sharedVideoView()->window(), nullptr);
    pumpEvents(500);
    EXPECT_TRUE(engine.hasRenderContext()) << "the render context went with the view";

    // The next film starts before its screen shows the view: the stream
    // loads at once on the kept context.
    engine.load(media(MediaFixtures::mkvWithTracks()));
    EXPECT_TRUE(waitUntil([&] { return engine.duration() > 0; }, 10000))
        << "the stream waited for the view: " << engine.errorMessage().toStdString();
    home->wrapper = PlayerWindow::makeWrapper(qml, engine, home->window);
    QImage picture;
    const bool drawn = waitUntil(
        [&] {
            picture = home->window.grabWindow();
            return engine.hasProducedPlaybackOutput() && patternMismatch(picture).empty();
        },
        20000);
    EXPECT_TRUE(drawn) << patternMismatch(picture) << engine.errorMessage().toStdString();

    // Closed again, and this time the window goes too: the context goes
    // with the window's scene graph, and the next window draws with a new
    // one.
    home->wrapper.reset();
    engine.stop();
    pumpEvents(200);
    home.reset();
    EXPECT_TRUE(waitUntil([&] { return !engine.hasRenderContext(); }, 5000))
        << "the context outlived its window";
    auto next = std::make_unique<PlayerWindow>(qml, engine, QPoint(400, 0));
    ASSERT_TRUE(waitUntil([&] { return next->window.isExposed(); }, 10000));
    engine.load(media(MediaFixtures::mpegTs()));
    const bool drawnAgain = waitUntil(
        [&] {
            picture = next->window.grabWindow();
            return engine.hasProducedPlaybackOutput() && patternMismatch(picture).empty();
        },
        20000);
    EXPECT_TRUE(drawnAgain) << patternMismatch(picture) << engine.errorMessage().toStdString();
    EXPECT_FALSE(engine.error().has_value()) << engine.errorMessage().toStdString();

    engine.stop();
    next.reset();
    EXPECT_TRUE(waitUntil([&] { return !engine.hasHandle(); }, 15000));
}
