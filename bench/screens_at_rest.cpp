// What a screen left alone costs.
//
// Starts the demo provider (the full catalogue: 45,000 channels, 150,000
// films, 20,000 series) and the built application on a 1280 x 800 virtual
// display of its own (Xvfb, Mesa's software renderer), with fresh user
// folders, and drives it through its automation channel: the onboarding,
// then a login to the provider, then each section of the bottom bar, then
// a film from the Movies tab, played until its controls hide and paused. On
// each screen it waits until the user has left the window alone for longer
// than the endless motions' quiet time, then measures over a few seconds:
//   - the processor time per second of the whole process and of its main
//     thread (from /proc), in % of one core;
//   - the frames the application's windows drew per second.
// Then, on the home screen right after an input (its motions running), it
// makes a window of its own the active one and measures the same for the
// application's inactive window.
//
// Targets: at rest, at most 3 % of one core and 0 frames per second on
// every screen without video (Live TV plays its channel: printed, not
// judged) and on the paused film; inactive, 0 frames per second.
//
//   bench_screens_at_rest [--smoke] [--scale F]
//
// ZUMLI_DEMO_PORT, when set, is the demo provider's port (else a free one).
//
// Without a display of its own it runs itself again under xvfb-run.
#include "tests/e2e/AppUnderTest.h"
#include "tests/e2e/DemoProviderProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <unistd.h>

namespace {

constexpr double kCoreTargetPercent = 3.0;
constexpr double kFramesTarget = 0.0;
// Longer than the motions' quiet time (8 s) after the last input.
constexpr int kSettleMs = 10000;

struct Cost
{
    double processPercent = 0;
    double mainPercent = 0;
    double framesPerSecond = 0;
    bool ok = false;
};

// utime + stime of a /proc/.../stat file, in clock ticks.
std::optional<qint64> cpuTicks(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    const qsizetype end = text.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(end + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

std::optional<double> frameCount(AppUnderTest &app)
{
    const QJsonObject answer = app.command(QStringLiteral("frames"));
    if (!answer.value(QStringLiteral("ok")).toBool())
        return std::nullopt;
    return answer.value(QStringLiteral("frames")).toDouble();
}

void pump(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, deadline.remainingTime())));
}

Cost measure(AppUnderTest &app, qint64 pid, int ms)
{
    Cost cost;
    const QString process = QStringLiteral("/proc/%1/stat").arg(pid);
    const QString main = QStringLiteral("/proc/%1/task/%1/stat").arg(pid);
    const auto framesBefore = frameCount(app);
    const auto processBefore = cpuTicks(process);
    const auto mainBefore = cpuTicks(main);
    QElapsedTimer clock;
    clock.start();
    pump(ms);
    const auto processAfter = cpuTicks(process);
    const auto mainAfter = cpuTicks(main);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const auto framesAfter = frameCount(app);
    if (!framesBefore || !framesAfter || !processBefore || !processAfter || !mainBefore || !mainAfter)
        return cost;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    cost.processPercent = 100.0 * double(*processAfter - *processBefore) / ticks / seconds;
    cost.mainPercent = 100.0 * double(*mainAfter - *mainBefore) / ticks / seconds;
    cost.framesPerSecond = (*framesAfter - *framesBefore) / seconds;
    cost.ok = true;
    return cost;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    QString scale = smoke ? QStringLiteral("0.01") : QStringLiteral("1");
    if (const qsizetype at = args.indexOf(QStringLiteral("--scale")); at >= 0 && at + 1 < args.size())
        scale = args[at + 1];

    // A display of its own, of the window's size.
    if (!qEnvironmentVariableIsSet("ZUMLI_BENCH_OWN_DISPLAY")) {
        QCoreApplication core(argc, argv);
        QTextStream out(stdout);
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty()) {
            out << "bench_screens_at_rest: xvfb-run is not installed\n";
            return 1;
        }
        QProcess inner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUMLI_BENCH_OWN_DISPLAY"), QStringLiteral("1"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        inner.setProcessEnvironment(env);
        inner.setProcessChannelMode(QProcess::ForwardedChannels);
        inner.start(xvfbRun,
            QStringList { QStringLiteral("-a"), QStringLiteral("-s"),
                QStringLiteral("-screen 0 1280x800x24 -nolisten tcp"), QCoreApplication::applicationFilePath() }
                + args);
        inner.waitForFinished(-1);
        return inner.exitStatus() == QProcess::NormalExit ? inner.exitCode() : 1;
    }

    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    const QString display = qEnvironmentVariable("DISPLAY");

    DemoProviderProcess provider;
    QStringList providerArguments { QStringLiteral("--scale"), scale };
    if (qEnvironmentVariableIsSet("ZUMLI_DEMO_PORT"))
        providerArguments << QStringLiteral("--port") << qEnvironmentVariable("ZUMLI_DEMO_PORT");
    if (!provider.start(providerArguments)) {
        out << "bench_screens_at_rest: the demo provider did not start: " << provider.error() << '\n';
        return 1;
    }
    AppUnderTest app;
    // The pictures of the screens at rest go to ZUMLI_BENCH_PICTURES (default:
    // the temporary folder).
    app.setOutputFolder(qEnvironmentVariableIsSet("ZUMLI_BENCH_PICTURES") ? qEnvironmentVariable("ZUMLI_BENCH_PICTURES")
                                                                          : QDir::tempPath());
    // Software rendering, as on any machine without a GPU driver.
    app.setEnvironment({ { QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1") } });
    if (!app.start(display)) {
        out << "bench_screens_at_rest: the application did not start: " << app.error() << '\n' << app.output();
        return 1;
    }
    // The user's window is the active one.
    const auto activate = [&] {
        app.command(QStringLiteral("activate"));
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            const QJsonArray windows = app.command(QStringLiteral("frames")).value(QStringLiteral("windows")).toArray();
            if (!windows.isEmpty() && windows.first().toObject().value(QStringLiteral("active")).toBool())
                return true;
            pump(50);
        }
        return false;
    };
    if (!activate()) {
        out << "bench_screens_at_rest: the application's window did not become active\n";
        return 1;
    }
    const qint64 pid = app.processId();
    const int measureMs = smoke ? 1000 : 5000;
    const int settleMs = smoke ? 1000 : kSettleMs;
    bool missed = false;
    bool failed = false;
    out << "screen at rest (" << settleMs / 1000 << " s after the last input, measured over " << measureMs / 1000
        << " s)\n";
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("screen"), -20)
               .arg(QStringLiteral("process %"), 10)
               .arg(QStringLiteral("main %"), 8)
               .arg(QStringLiteral("frames/s"), 9);
    out.flush();
    // judgeCores: the processor target applies; frames are judged unless
    // `moving` (the motions run while the user acts).
    const auto report = [&](const QString &screen, const Cost &cost, bool judgeCores, bool moving = false) {
        const int nameWidth = 20;
        if (!cost.ok) {
            out << screen << ": could not be measured\n";
            failed = true;
            return;
        }
        const bool over = (judgeCores && cost.processPercent > kCoreTargetPercent)
            || (!moving && cost.framesPerSecond > kFramesTarget);
        missed = missed || over;
        out << QStringLiteral("%1 %2 %3 %4%5\n")
                   .arg(screen, -nameWidth)
                   .arg(cost.processPercent, 10, 'f', 1)
                   .arg(cost.mainPercent, 8, 'f', 1)
                   .arg(cost.framesPerSecond, 9, 'f', 1)
                   .arg(over ? QStringLiteral("  over the target") : QString());
        out.flush();
    };
    // Live TV plays the selected channel's picture beside the list: a
    // screen with video, printed but outside the targets.
    const QStringList withVideo { QStringLiteral("liveTV") };
    const auto atRest = [&](const QString &screen) {
        pump(settleMs);
        const bool video = withVideo.contains(screen);
        report(video ? screen + QStringLiteral(" (video)") : screen, measure(app, pid, measureMs), !video, video);
        // The still frame it rests on, for the reader.
        app.grab(QStringLiteral("at-rest-") + screen);
    };

    // The onboarding, as on a first start.
    if (!app.waitForItem(QStringLiteral("onboardingContinueButton"), 60000)) {
        out << "bench_screens_at_rest: no onboarding: " << app.error() << '\n';
        return 1;
    }
    atRest(QStringLiteral("onboarding"));

    // Logged in to the provider; the catalogue loads under the refreshing
    // overlay, then the home screen shows its dashboard.
    const bool loggedIn = app.click(QStringLiteral("onboardingContinueButton"), 30000)
        && app.click(QStringLiteral("loginMethodXtream"), 30000)
        && app.type(QStringLiteral("loginNameField"), QStringLiteral("Demo"))
        && app.type(QStringLiteral("loginServerField"), provider.baseUrl())
        && app.type(QStringLiteral("loginUsernameField"), provider.username())
        && app.type(QStringLiteral("loginPasswordField"), provider.password())
        && app.click(QStringLiteral("loginSubmitButton"));
    const auto hidden = [](const QJsonObject &item) { return !item.value(QStringLiteral("visible")).toBool(); };
    if (!loggedIn || !app.waitForItem(QStringLiteral("homeDashboard"), 300000)
        || !app.waitForItem(QStringLiteral("refreshCard"), 300000, hidden)) {
        out << "bench_screens_at_rest: the login did not reach the dashboard: " << app.error() << '\n';
        return 1;
    }
    atRest(QStringLiteral("home"));

    const QStringList sections = smoke ? QStringList { QStringLiteral("movies") }
                                       : QStringList { QStringLiteral("liveTV"), QStringLiteral("movies"),
                                             QStringLiteral("series"), QStringLiteral("lists"),
                                             QStringLiteral("favorites"), QStringLiteral("history"),
                                             QStringLiteral("search"), QStringLiteral("settings") };
    for (const QString &section : sections) {
        if (!app.click(QStringLiteral("bottomBarEntry_") + section, 30000)) {
            out << section << ": could not be opened: " << app.error() << '\n';
            failed = true;
            continue;
        }
        atRest(section);
    }

    // A film from the Movies tab, playing until its controls hide (after a
    // pause and a play), then paused with the space key: a still picture
    // with nothing over it.
    const auto shown = [](const QJsonObject &item) { return item.value(QStringLiteral("visible")).toBool(); };
    const auto elapsedSeconds = [&] {
        const auto item = app.item(QStringLiteral("playerElapsed"));
        const QStringList parts = item ? item->value(QStringLiteral("text")).toString().split(QLatin1Char(':'))
                                       : QStringList();
        int seconds = 0;
        for (const QString &part : parts)
            seconds = seconds * 60 + part.toInt();
        return seconds;
    };
    const auto filmPlays = [&] {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (elapsedSeconds() > 0)
                return true;
            pump(200);
        }
        return false;
    };
    // Pauses or plays; a pause and a play let the controls hide again.
    const auto space = [&] { return app.command(QStringLiteral("key Space")).value(QStringLiteral("ok")).toBool(); };
    const bool filmOpen = app.click(QStringLiteral("bottomBarEntry_movies"), 30000)
        && app.click(QStringLiteral("posterTile_0"), 30000) && app.click(QStringLiteral("watchNowButton"), 30000)
        && app.waitForItem(QStringLiteral("moviePlayerPicture"), 60000, shown) && filmPlays() && space()
        && space() && app.waitForItem(QStringLiteral("playerControls"), 60000, hidden) && space();
    if (!filmOpen) {
        out << "film: could not be opened, played and paused: " << app.error() << '\n';
        failed = true;
    } else {
        pump(2000);
        const int pausedAt = elapsedSeconds();
        pump(settleMs);
        const auto controls = app.item(QStringLiteral("playerControls"));
        if (elapsedSeconds() != pausedAt || !controls || shown(*controls)) {
            out << "film: did not stay paused with its controls hidden\n";
            failed = true;
        } else {
            out << "paused film, its controls hidden\n";
            report(QStringLiteral("film paused"), measure(app, pid, measureMs), true);
            app.grab(QStringLiteral("at-rest-film-paused"));
        }
    }
    // Back from the player (its controls come up under the pointer).
    const auto playerClosed = [&] { return !shownAndEnabled(app.item(QStringLiteral("moviePlayerPicture"))); };
    if (app.item(QStringLiteral("moviePlayerPicture"))
        && !app.clickAmongControls(QStringLiteral("playerBack"), QStringLiteral("moviePlayerPicture"),
            QStringLiteral("playerBigPlay"), 30000, playerClosed)) {
        out << "film: the player did not close: " << app.error() << '\n';
        return 1;
    }

    // Home again, its motions woken by the click; then another window takes
    // the focus and the application's window is inactive.
    if (!app.click(QStringLiteral("bottomBarEntry_home"), 30000)) {
        out << "home: could not be opened again: " << app.error() << '\n';
        return 1;
    }
    out << "home while the user acts (measured right after a click)\n";
    report(QStringLiteral("home acting"), measure(app, pid, std::min(measureMs, 2000)), false, true);
    if (!app.click(QStringLiteral("bottomBarEntry_home"), 30000)) {
        out << "home: could not be opened again: " << app.error() << '\n';
        return 1;
    }
    QWindow other;
    other.resize(200, 200);
    other.show();
    other.requestActivate();
    QDeadlineTimer focus(10000);
    while (!other.isActive() && !focus.hasExpired())
        pump(20);
    pump(500);
    out << "inactive window (home, right after an input; another window has the focus)\n";
    report(QStringLiteral("home inactive"), measure(app, pid, measureMs), false);

    out << "targets: at most " << kCoreTargetPercent << " % of one core and " << kFramesTarget
        << " frames/s at rest; 0 frames/s inactive\n";
    app.stop();
    provider.stop();
    if (failed)
        return 1;
    if (smoke)
        return 0;
    return missed ? 1 : 0;
}
