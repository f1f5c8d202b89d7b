import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// One square button of the grid / list switch; white when it is the mode.
MouseArea {
    id: button

    property string icon
    property bool isSelected

    implicitWidth: 30
    implicitHeight: 28
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: button.isSelected ? "white" : "transparent"
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 13
        font.bold: true
        color: button.isSelected ? Colors.seriesBackground : DetailStyle.textMuted
    }
}
