/*
 * Picks the root view: the start-up gates file when its resource exists, else the main navigation.
 */
#include "ShellRoutes.h"

#include <QFile>

QUrl ShellRoutes::rootUrl()
{
    const QString gates = QStringLiteral(":/qt/qml/ZumliTV/Startup/RootContentView.qml");
    if (QFile::exists(gates))
        return QUrl(QStringLiteral("qrc") + gates);
    return QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Shell/MainNavigationView.qml"));
}
