#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextStream>
#include <clocale>

#include "app/platform/CommandLine.h"
#include "app/platform/QuitOnSignals.h"
#include "app/platform/SingleInstance.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/startup/AppDelegate.h"
#include "app/shell/startup/FirstFrame.h"
#include "app/shell/startup/GraphicsDriverWarmUp.h"
#include "app/shell/startup/MediaBackendWarmUp.h"
#include "app/shell/startup/MemoryRelease.h"
#include "app/shell/startup/SessionBusWarmUp.h"
#include "app/style/ControlStyle.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/platform/Keychain.h"
#include "shared/platform/Preferences.h"
#ifdef ZUMLI_AUTOMATION
#include "app/automation/AutomationChannel.h"
#include "app/services/ThemeManager.h"
#include "shared/services/LocalizationManager.h"
#endif

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Outcome command = CommandLine::parse(arguments);
    if (command.action == CommandLine::Action::error) {
        QTextStream(stderr) << command.text;
        return command.exitCode;
    }
    if (command.action != CommandLine::Action::run) {
        QTextStream(stdout) << command.text;
        return command.exitCode;
    }

    // Before any thread starts.
    MemoryRelease::limitArenas();

    // The libmpv view renders through OpenGL inside the scene graph.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    // The platform player engine runs on Qt Multimedia's GStreamer back end.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");

    // Wayland neither places windows nor keeps them above others, which the
    // floating mini-player needs: run through XWayland unless told otherwise.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    GraphicsDriverWarmUp::prepare();

    QGuiApplication app(argc, argv);
    // One program per set of preferences and databases: a second start
    // brings the running one's window to the front and ends.
    SingleInstance instance(SingleInstance::defaultGuardedFolders(), SingleInstance::defaultSocketFolders());
    if (const std::optional<int> status = instance.claimForStart(std::chrono::seconds(10)))
        return *status;
    // The OpenGL driver loads while the views are set up.
    GraphicsDriverWarmUp::start();
    // The session bus is connected while the views are set up (the window's
    // accessibility bridge waits for it before the first frame).
    const SessionBusWarmUp sessionBus;
    QGuiApplication::setApplicationName(QStringLiteral("zumlitv"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ZumliTV"));
    QGuiApplication::setApplicationVersion(ApplicationInfo::version());
    // SIGTERM/SIGINT/SIGHUP end the event loop like closing the window.
    QuitOnSignals::install();
    // libmpv refuses to start under a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();

    // Every Qt Quick control is drawn by our own style (before any view
    // imports the controls).
    ControlStyle::select();
    QQmlApplicationEngine engine;
    ApplicationQmlTypes::prepareEngine(engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    // The launch steps run once the window has shown its first frame.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    AppDelegate::shared().attach(window);
    QObject::connect(&instance, &SingleInstance::activationRequested, window, [window] {
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    });
    // The platform player's media framework sets itself up beside the first
    // screens, not when Live TV first makes a video surface.
    // The keychain chooses its store now and says which, rather than in the
    // middle of the first login.
    FirstFrame::then(window, &app, [] {
        MediaBackendWarmUp::start();
        Keychain::decideShared();
    });
#ifdef ZUMLI_AUTOMATION
    // Tests change the look as the settings would.
    AutomationChannel::expose(QStringLiteral("theme"), &ThemeManager::shared());
    AutomationChannel::expose(QStringLiteral("localization"), &LocalizationManager::shared());
    AutomationChannel::startFromEnvironment();
#endif
    const int status = app.exec();
    // A start from now on waits until this one has stored its files.
    instance.stopAnswering();
    // Changes are stored in the background: store what is still on its way
    // (the keychain gives up on a Secret Service that does not answer).
    Preferences::shared().flush();
    Keychain::flushShared(Keychain::sharedTimeLimit * 2);
    return status;
}
