/*
 * Names the style and selects it once; the static initializer makes later calls no-ops.
 */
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

} // namespace ControlStyle
