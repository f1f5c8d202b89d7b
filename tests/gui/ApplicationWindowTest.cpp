#include "VirtualDisplay.h"
#include "shared/model/AppConstants.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/platform/FilePreferences.h"
#include "shared/platform/MemoryKeychain.h"
#include "tests/support/TestDirectories.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QSet>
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

    bool start(const VirtualDisplay &display, const QString &png, const QStringList &arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
