import QtQuick
import ZumliTV.Kit

// A soft drop shadow behind a rounded rectangle of the parent's size:
// rings that grow by `blur` and fade out, moved by `offsetX` and `offsetY`.
// Place it first among the parent's children so it lies beneath.
SoftShadowShape {
    id: shadow

    property real offsetX: 0
    property real offsetY: 0

    anchors.fill: parent
    anchors.leftMargin: offsetX
    anchors.rightMargin: -offsetX
    anchors.topMargin: offsetY
    anchors.bottomMargin: -offsetY
}
