import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A small square button of the player's control group.
Rectangle {
    id: button

    property string symbol
    property string tooltip

    signal clicked()

    width: 28
    height: 28
    radius: 7
    color: symbol === "plus" ? Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.95)
                             : Qt.rgba(1, 1, 1, 0.08)
    Accessible.role: Accessible.Button
    Accessible.name: tooltip

    SymbolIcon { anchors.centerIn: parent; name: button.symbol; size: 12; color: "white"; font.bold: true }
    ToolTip.visible: hover.hovered && tooltip !== ""
    ToolTip.text: tooltip
    HoverHandler { id: hover }
    // Takes the press for itself: the player under it does not also take it.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.clicked()
    }
}
