import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// The hero's trailer button: "play.circle" and "Fragman" / "Trailer" on a
// translucent outlined face.
MouseArea {
    implicitWidth: row.implicitWidth + 32
    implicitHeight: 44
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.10)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "play.circle"; size: 13; font.bold: true; color: "white" }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.trailer
            font.pixelSize: 13
            font.weight: Font.Bold
            color: "white"
        }
    }
}
