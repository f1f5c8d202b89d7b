import QtQuick
import ZumliTV.Kit

// A 44-point square icon button of the detail pages; the symbol takes the
// accent while `isActive`.
MouseArea {
    id: button

    property string icon
    property bool isActive: false
    property color accent: "red"
    property string tooltip

    width: 44
    height: 44
    cursorShape: Qt.PointingHandCursor
    hoverEnabled: tooltip !== ""

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.10)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 15
        font.weight: Font.Bold
        color: button.isActive ? button.accent : "white"
    }
}
