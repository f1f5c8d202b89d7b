#include "ControlStyle.h"

#include <QQuickStyle>

namespace ControlStyle {

QString name()
{
    return QStringLiteral("ZumliTV.Style");
}

void select()
{
    static const bool selected = [] {
        QQuickStyle::setStyle(name());
        return true;
    }();
    Q_UNUSED(selected);
}

bool isStockStyleFile(const QString &url)
{
    // Qt's styles live below QtQuick/Controls/<Style>/ wherever they are
    // installed or compiled in (qrc:/qt-project.org/imports/QtQuick/Controls/
    // or the qml folder of the installation).
    return url.contains(QLatin1String("/QtQuick/Controls/"));
}

} // namespace ControlStyle
