import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A round button over the picture: previous, next or play/pause; a
// spinner replaces the symbol while `busy`.
Item {
    id: button

    property string symbol
    property real diameter: 54
    property real symbolSize: 22
    property bool busy: false
    // The round buttons over the picture have a stronger outline than the
    // mini-player's.
    property bool shadowed: true
    property real fillOpacity: 0.42

    signal clicked()

    width: diameter
    height: diameter
    Accessible.role: Accessible.Button
    Accessible.name: symbol

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, button.fillOpacity)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, button.shadowed ? 0.1 : 0.12)
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: button.busy
        visible: button.busy
        width: button.diameter * 0.55
        height: width
        tint: "white"
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: !button.busy
        name: button.symbol
        size: button.symbolSize
        color: "white"
        font.bold: true
    }
    // Takes the press for itself (also while busy, doing nothing): the
    // player under the button does not also take the tap.
    TapHandler {
        enabled: button.enabled
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: if (!button.busy) button.clicked()
    }
}
