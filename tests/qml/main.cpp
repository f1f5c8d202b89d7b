#include "app/shell/ApplicationQmlTypes.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// Each test file's engine finds the application's QML modules, which this
// executable carries in its resources under qrc:/qt/qml.
class QmlTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        ApplicationQmlTypes::registerSharedTypes();
        ApplicationQmlTypes::registerServiceTypes();
        ApplicationQmlTypes::registerPlaybackTypes();
    }
    void qmlEngineAvailable(QQmlEngine *engine) { ApplicationQmlTypes::prepareEngine(*engine); }
};

int main(int argc, char **argv)
{
    // Off screen unless a display is asked for explicitly.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The views' caches and preferences go to a folder of this run only.
    QTemporaryDir home;
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        const QString path = home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "zumli_qml", nullptr, &setup);
}

#include "main.moc"
