#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextStream>
#include <clocale>

#include "shared/platform/ApplicationInfo.h"

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "ZumliTV " << ApplicationInfo::version() << " ("
                                << ApplicationInfo::buildNumber() << ")\n";
            return 0;
        }
    }

    // The libmpv view renders through OpenGL inside the scene graph.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zumlitv"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ZumliTV"));
    QGuiApplication::setApplicationVersion(ApplicationInfo::version());
    // libmpv refuses to start under a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/ZumliTV/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
