import QtQuick

// A cast member: initials in a faint circle, the name and the character.
Row {
    id: row

    property string name
    property var character: null
    property string initials

    spacing: 12

    Rectangle {
        width: 36
        height: 36
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.05)
        Text {
            anchors.centerIn: parent
            text: row.initials
            font.pixelSize: 11
            font.weight: Font.Black
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            text: row.name
            font.pixelSize: 13
            font.bold: true
            color: "white"
        }
        Text {
            visible: row.character !== null && row.character !== undefined
            text: visible ? row.character : ""
            font.pixelSize: 11
            color: Qt.rgba(1, 1, 1, 0.45)
        }
    }
}
