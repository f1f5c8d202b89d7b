#include "VirtualDisplay.h"
#include "shared/model/AppConstants.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/platform/FilePreferences.h"
#include "shared/platform/MemoryKeychain.h"
#include "tests/support/TestDirectories.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kApp = QStringLiteral(ZUMLI_APP_PATH);

// What a grab of the screen shows of the main window (1280 x 800 at the
// screen's top-left corner).
struct ShellContent
{
    int shellBackgroundPixels = 0; // the shell's near-black background
    int accentPixels = 0; // the lit bar entry (near the lower edge)
    QRect accentBounds;
    int barTextPixels = 0; // symbols and titles of the unlit entries
    QRect barBounds;
};

bool near(QRgb px, int r, int g, int b, int tolerance)
{
    return qAbs(qRed(px) - r) <= tolerance && qAbs(qGreen(px) - g) <= tolerance
        && qAbs(qBlue(px) - b) <= tolerance;
}

ShellContent analyse(const QImage &image)
{
    ShellContent content;
    const QRect window(0, 0, 1280, 800);
    for (int y = 0; y < qMin(image.height(), window.height()); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < qMin(image.width(), window.width()); ++x) {
            const QRgb px = line[x];
            if (near(px, 0x07, 0x08, 0x0C, 3)) {
                ++content.shellBackgroundPixels;
            } else if (y > 650 && near(px, 0x22, 0xB8, 0xD4, 12)) {
                // The bar's lit entry; the home screen above it may use the
                // same accent.
                ++content.accentPixels;
                content.accentBounds |= QRect(x, y, 1, 1);
            } else if (y > 650 && qGray(px) > 120) {
                ++content.barTextPixels;
                content.barBounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return content;
}

bool showsTheShell(const ShellContent &c)
{
    // The background shows around the bar and beside the section's own
    // content (the home dashboard covers much of it with its own backdrop).
    return c.shellBackgroundPixels > 150000 && c.accentPixels > 800 && c.barTextPixels > 100;
}

// Pixels of the window's place that a window has painted (the screen's
// own background, and a window before its first frame, are pure black).
int paintedPixels(const QImage &image)
{
    int painted = 0;
    for (int y = 0; y < qMin(image.height(), 800); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < qMin(image.width(), 1280); ++x)
            painted += (line[x] & 0xFFFFFF) != 0 ? 1 : 0;
    }
    return painted;
}

// Leaves an active playlist and a finished onboarding in the preferences of
// the private folders, as after a first login.
void storeActivePlaylist(const TestDirectories &dirs)
{
    FilePreferences preferences(dirs.config() + QStringLiteral("/zumlitv/preferences.json"));
    MemoryKeychain keychain;
    StorageService storage(preferences, keychain, dirs.data());
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Test playlist");
    playlist.serverURL = QStringLiteral("http://127.0.0.1:9");
    playlist.username = QStringLiteral("user");
    playlist.isActive = true;
    playlist.createdAt = QDateTime::currentDateTimeUtc();
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);
    preferences.setBoolean(Constants::StorageKeys::hasCompletedOnboarding, true);
    // Manual refresh: the launch check downloads nothing.
    AppSettings settings = storage.loadSettings();
    settings.autoRefreshInterval = AppSettings::AutoRefreshInterval::manual;
    storage.saveSettings(settings);
}

// Starts the application on `display` and waits until the screen shows the
// shell; the grab is left in `png`.
struct RunningApp
{
    QProcess process;
    ShellContent content;
    QImage image;

    bool start(const VirtualDisplay &display, const QString &png, const QStringList &arguments = {},
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(kApp, arguments);
        if (!process.waitForStarted(10000))
            return false;
        // Generous: on a busy machine the first frame of a software-rendered
        // window can take long; a shell that never shows still fails here.
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            QString error;
            if (!display.grab(png, &error) || !image.load(png))
                return false;
            image = image.convertToFormat(QImage::Format_RGB32);
            content = analyse(image);
            if (showsTheShell(content))
                return true;
            QThread::msleep(250);
        }
        return false;
    }

    void stop()
    {
        if (process.state() != QProcess::Running)
            return;
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(15000);
    }
};

} // namespace

TEST(ApplicationWindow, VersionIsPrintedWithoutADisplay)
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    app.setProcessEnvironment(env);
    app.start(kApp, { QStringLiteral("--version") });
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    EXPECT_EQ(out,
        QStringLiteral("ZumliTV %1 (%2)\n").arg(ApplicationInfo::version(), ApplicationInfo::buildNumber()));
    EXPECT_FALSE(ApplicationInfo::version().isEmpty());
}

// The command line answers without a display and starts nothing else.
TEST(ApplicationWindow, HelpAndUnknownOptionsAnswerWithoutStartingTheProgram)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
    };
    const Case cases[] = {
        { { QStringLiteral("--help") }, 0, QStringLiteral("Usage: zumlitv [options]\n"), QString() },
        { { QStringLiteral("--frobnicate") }, 2, QString(),
            QStringLiteral("zumlitv: unknown option '--frobnicate'; 'zumlitv --help' shows the usage\n") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        app.setProcessEnvironment(env);
        app.start(kApp, c.arguments);
        ASSERT_TRUE(app.waitForFinished(20000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(app.readAllStandardOutput());
        const QString err = QString::fromUtf8(app.readAllStandardError());
        EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        if (c.out.isEmpty())
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        else
            EXPECT_TRUE(out.contains(QStringLiteral("ZUMLI_TMDB_API_BASE"))) << out.toStdString();
        EXPECT_EQ(err, c.err);
    }
}

TEST(ApplicationWindow, StartsIntoTheShellWithItsFloatingBarAndQuitsCleanly)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    TestDirectories dirs; // the application's files go to a private folder
    storeActivePlaylist(dirs);

    RunningApp app;
    const QString png = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR) + QStringLiteral("/zumlitv-shell.png");
    const bool shown = app.start(display, png);
    const std::string log
        = app.process.state() == QProcess::Running ? std::string() : app.process.readAll().toStdString();
    ASSERT_EQ(app.process.state(), QProcess::Running) << "the application ended early: " << log;
    const ShellContent &c = app.content;
    EXPECT_TRUE(shown) << "no shell on screen: " << c.shellBackgroundPixels << " background, "
                       << c.accentPixels << " accent and " << c.barTextPixels << " bar pixels; see "
                       << png.toStdString();
    // The lit entry (home, the first one) sits in the bar, which floats
    // centred near the window's lower edge.
    EXPECT_GT(c.accentBounds.top(), 700);
    EXPECT_LT(c.accentBounds.bottom(), 800 - 18);
    EXPECT_LT(c.accentBounds.left(), 640);
    EXPECT_NEAR(c.barBounds.center().x(), 640, 40);
    EXPECT_LT(c.barBounds.width(), 700);

    // SIGTERM ends the event loop: a normal exit with code 0.
    ::kill(pid_t(app.process.processId()), SIGTERM);
    ASSERT_TRUE(app.process.waitForFinished(15000));
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0) << app.process.readAll().toStdString();
}

// Screenshots of the shell in both appearances, cropped to the window, for
// a person to look at (shell-dark.png and shell-light.png next to the test).
TEST(ApplicationWindow, ShellScreenshotsInDarkAndLight)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    for (const QString &mode : { QStringLiteral("dark"), QStringLiteral("light") }) {
        TestDirectories dirs;
        storeActivePlaylist(dirs);
        {
            FilePreferences preferences(dirs.config() + QStringLiteral("/zumlitv/preferences.json"));
            preferences.setString(QStringLiteral("app_theme_mode"), mode);
        }
        RunningApp app;
        const QString png = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR "/shell-%1.png").arg(mode);
        EXPECT_TRUE(app.start(display, png)) << mode.toStdString() << ": see " << png.toStdString();
        app.image.copy(0, 0, 1280, 800).save(png);
        app.stop();
    }
}

// A second start with the same preferences brings the running window to the
// front and ends with 0; a start with other folders runs beside it, and a
// start after a crash runs. The two homes are told apart by what they show:
// the first the shell with its bar, the other (a first run) the welcome
// page; both windows fill the same place.
TEST(ApplicationWindow, ASecondStartRaisesTheRunningWindowAndEnds)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    QTemporaryDir runtime; // where the running program waits for others
    ASSERT_TRUE(runtime.isValid());
    auto environmentOf = [&](const TestDirectories &dirs) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dirs.config());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dirs.data());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dirs.cache());
        return env;
    };
    const QString png = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR) + QStringLiteral("/second-start.png");
    // Waits until the screen shows the shell, or a window without it over
    // most of the place; the last grab stays in `png`.
    auto waitForShell = [&](bool shell) {
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            QImage image;
            if (display.grab(png) && image.load(png)) {
                image = image.convertToFormat(QImage::Format_RGB32);
                if (shell ? showsTheShell(analyse(image))
                          : !showsTheShell(analyse(image)) && paintedPixels(image) > 1280 * 800 / 2)
                    return true;
            }
            QThread::msleep(250);
        }
        return false;
    };

    TestDirectories welcomeHome;
    TestDirectories shellHome;
    storeActivePlaylist(shellHome);

    RunningApp first;
    ASSERT_TRUE(first.start(display, png, {}, environmentOf(shellHome))) << "see " << png.toStdString();
    // Another home: a program of its own, whose window covers the first.
    QProcess other;
    other.setProcessEnvironment([&] {
        QProcessEnvironment env = environmentOf(welcomeHome);
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }());
    // Into a file: a pipe that nobody reads would stop the program.
    const QString otherLog = welcomeHome.root() + QStringLiteral("/output.log");
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.setStandardOutputFile(otherLog);
    other.start(kApp, {});
    ASSERT_TRUE(other.waitForStarted(10000));
    auto said = [&] {
        QFile log(otherLog);
        return log.open(QIODevice::ReadOnly) ? log.readAll().right(3000).toStdString() : std::string();
    };
    ASSERT_TRUE(waitForShell(false)) << "the welcome page did not cover the shell (" << said() << "); see "
                                     << png.toStdString();
    ASSERT_EQ(other.state(), QProcess::Running) << said();

    // The first home again: its running window comes to the front.
    QProcess second;
    QProcessEnvironment env = environmentOf(shellHome);
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(kApp, {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    EXPECT_TRUE(waitForShell(true)) << "the first window was not raised; see " << png.toStdString();
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_EQ(other.state(), QProcess::Running);

    // A crash leaves the lock and the socket behind; the next start runs.
    first.process.kill();
    first.process.waitForFinished(15000);
    RunningApp afterCrash;
    EXPECT_TRUE(afterCrash.start(display, png, {}, environmentOf(shellHome)))
        << afterCrash.process.readAll().toStdString() << "; see " << png.toStdString();
    afterCrash.stop();
    ::kill(pid_t(other.processId()), SIGTERM);
    other.waitForFinished(15000);
}
