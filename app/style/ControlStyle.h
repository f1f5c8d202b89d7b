#pragma once

#include <QString>

// The application's own Qt Quick Controls style (the QML module
// ZumliTV.Style in this folder). Every Controls type a view uses is drawn
// by it in the kit's palette; a type it lacks falls back to the Basic
// style, which the style guard test catches.
namespace ControlStyle {

// The style's module URI, as QQuickStyle names it.
QString name();

// Selects the style for the process. It must run before the first engine
// loads a file that imports QtQuick.Controls; later calls do nothing.
void select();

} // namespace ControlStyle
