import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// A labelled button of the hero: white with dark text (primary) or a faint
// white fill with white text (secondary).
MouseArea {
    id: button

    property string icon
    property string title
    property bool primary

    implicitWidth: face.implicitWidth + (primary ? 36 : 32)
    implicitHeight: 38
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: button.primary ? "white" : Qt.rgba(1, 1, 1, 0.1)
        border.width: button.primary ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
    Row {
        id: face
        anchors.centerIn: parent
        spacing: 7
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon; size: 12; font.bold: true
            color: button.primary ? Colors.seriesBackground : "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            font.pixelSize: 13; font.bold: true
            color: button.primary ? Colors.seriesBackground : "white"
        }
    }
}
