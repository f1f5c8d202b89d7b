import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import ZumliTV.Kit

// One half of the grid/list switch.
MouseArea {
    id: button

    property string icon
    property bool isSelected: false

    width: 30
    height: 28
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
        color: button.isSelected ? MovieStyle.deep : MovieStyle.textMuted
    }
}
