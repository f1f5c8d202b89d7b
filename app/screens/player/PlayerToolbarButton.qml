import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A square toolbar button of the player: the symbol on black at 0.26 in a
// 38 × 38 tile with a faint outline.
Rectangle {
    id: button

    property string symbol
    property string tooltip
    signal clicked()

    implicitWidth: 38
    implicitHeight: 38
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.26)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.1)

    SymbolIcon {
        anchors.centerIn: parent
        name: button.symbol
        size: 13
        color: Qt.rgba(1, 1, 1, 0.9)
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && button.tooltip !== ""
    ToolTip.text: button.tooltip
    // Takes the press for itself: the picture under the button does not
    // also take the click.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.clicked()
    }
}
