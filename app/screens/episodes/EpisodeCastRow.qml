import QtQuick
import QtQuick.Layouts

// One cast member: initials in a circle, the name and the role.
RowLayout {
    id: row

    property var entry

    spacing: 12

    Rectangle {
        Layout.preferredWidth: 36
        Layout.preferredHeight: 36
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.08)
        Text {
            anchors.centerIn: parent
            text: row.entry.initials
            font.pixelSize: 11
            font.weight: Font.Black
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.entry.name
            font.pixelSize: 13
            font.bold: true
            color: "white"
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            text: row.entry.role
            font.pixelSize: 11
            color: Qt.rgba(1, 1, 1, 0.45)
            elide: Text.ElideRight
        }
    }
}
