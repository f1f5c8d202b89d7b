#include "VirtualDisplay.h"
#include "shared/platform/ApplicationInfo.h"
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

// What a grab of the screen shows of the first window.
struct ScreenContent
{
    int distinctColours = 0;
    int brightPixels = 0; // the title text is white
    int backgroundPixels = 0; // the dark gradient behind it
    QRect brightBounds;
};

ScreenContent analyse(const QImage &image)
{
    ScreenContent content;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb px = line[x] & 0xFFFFFF;
            if (colours.size() < 100000)
                colours.insert(px);
            const int r = qRed(px), g = qGreen(px), b = qBlue(px);
            if (r > 230 && g > 230 && b > 230) {
                ++content.brightPixels;
                content.brightBounds |= QRect(x, y, 1, 1);
            } else if (r >= 0x0A && r <= 0x20 && g >= 0x0B && g <= 0x22 && b >= 0x10 && b <= 0x2B) {
                ++content.backgroundPixels;
            }
        }
    }
    content.distinctColours = int(colours.size());
    return content;
}

bool showsTheWindow(const ScreenContent &c)
{
    // A blank screen has one colour; the window brings its dark gradient
    // (many shades, most of the window) and the white title text.
    return c.distinctColours >= 16 && c.backgroundPixels > 50000 && c.brightPixels > 200;
}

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

TEST(ApplicationWindow, ShowsTheFirstWindowOnADisplayAndQuitsCleanly)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    TestDirectories dirs; // the application's files go to a private folder

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(kApp);
    ASSERT_TRUE(app.waitForStarted(10000));

    const QString png = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR) + QStringLiteral("/zumlitv-first-window.png");
    ScreenContent content;
    QImage image;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && app.state() == QProcess::Running) {
        QString error;
        ASSERT_TRUE(display.grab(png, &error)) << error.toStdString();
        ASSERT_TRUE(image.load(png)) << png.toStdString();
        image = image.convertToFormat(QImage::Format_RGB32);
        content = analyse(image);
        if (showsTheWindow(content))
            break;
        QThread::msleep(250);
    }
    const std::string log = app.state() == QProcess::Running ? std::string() : app.readAll().toStdString();
    ASSERT_EQ(app.state(), QProcess::Running) << "the application ended early: " << log;
    EXPECT_TRUE(showsTheWindow(content))
        << "the screen looks blank: " << content.distinctColours << " colours, " << content.backgroundPixels
        << " background and " << content.brightPixels << " text pixels; see " << png.toStdString();
    // The title sits inside the window (1280x800 at the screen's corner),
    // not smeared over the whole screen.
    EXPECT_LT(content.brightBounds.width(), 600);
    EXPECT_LT(content.brightBounds.height(), 200);

    // SIGTERM ends the event loop: a normal exit with code 0.
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAll().toStdString();
}
