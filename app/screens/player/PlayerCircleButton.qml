import QtQuick
import ZumliTV.Kit

// A round glyph button of the player: a white glyph on black at `fill`,
// a faint outline and a deep shadow.
Item {
    id: button

    property string symbol
    property real glyphSize: 28
    property real diameter: 58
    property real fill: 0.36
    signal clicked()

    implicitWidth: diameter
    implicitHeight: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, button.fill)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: button.symbol
        size: button.glyphSize
        color: button.enabled ? "white" : Qt.rgba(1, 1, 1, 0.5)
    }
    // Takes the press for itself: the picture under the button does not
    // also take the click.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.clicked()
    }
}
