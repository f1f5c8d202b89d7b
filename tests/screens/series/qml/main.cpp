#include "SeriesQmlFixture.h"

#include "app/shell/ApplicationQmlTypes.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// The series page's views under Qt Quick Test, with the application's QML
// modules and `SeriesFixture` (import SeriesTest) for loaded controllers.
class SeriesQmlSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        ApplicationQmlTypes::registerSharedTypes();
        ApplicationQmlTypes::registerServiceTypes();
        ApplicationQmlTypes::registerPlaybackTypes();
        qmlRegisterSingletonType<SeriesQmlFixture>("SeriesTest", 1, 0, "SeriesFixture",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new SeriesQmlFixture; });
    }
    void qmlEngineAvailable(QQmlEngine *engine) { ApplicationQmlTypes::prepareEngine(*engine); }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        const QString path = home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    QTEST_SET_MAIN_SOURCE_PATH
    SeriesQmlSetup setup;
    return quick_test_main_with_setup(argc, argv, "series_qml", nullptr, &setup);
}

#include "main.moc"
