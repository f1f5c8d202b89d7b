import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import ZumliTV.Kit

// A pill button of the featured banner: white (primary) or translucent.
MouseArea {
    id: pill

    property string icon
    property string text
    property bool primary: true

    implicitWidth: row.implicitWidth + (primary ? 36 : 32)
    implicitHeight: 38
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: pill.primary ? "white" : MovieStyle.white(0.1)
        border.width: 1
        border.color: pill.primary ? "transparent" : MovieStyle.white(0.18)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: 12
            color: pill.primary ? MovieStyle.deep : "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            font.pixelSize: 13
            font.weight: Font.Bold
            color: pill.primary ? MovieStyle.deep : "white"
        }
    }
}
