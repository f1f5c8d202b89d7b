#include "app/shell/ApplicationQmlTypes.h"
#include "tests/support/QuickTestMain.h"

#include <QQmlEngine>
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
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup;
    return runQuickTests(argc, argv, "zumli_qml", &setup);
}

#include "main.moc"
