#include "SeriesQmlFixture.h"

#include "app/shell/ApplicationQmlTypes.h"
#include "tests/support/QuickTestMain.h"

#include <QQmlEngine>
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
    QTEST_SET_MAIN_SOURCE_PATH
    SeriesQmlSetup setup;
    return runQuickTests(argc, argv, "series_qml", &setup);
}

#include "main.moc"
