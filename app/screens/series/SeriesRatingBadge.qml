import QtQuick
import ZumliTV.Kit

// The star and rating on a dark rounded chip (poster corners).
Rectangle {
    property alias text: value.text

    width: row.implicitWidth + 14
    height: row.implicitHeight + 8
    radius: 5
    color: Qt.rgba(0, 0, 0, 0.58)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon { name: "star.fill"; size: 10; font.bold: true; color: "white" }
        Text {
            id: value
            font.pixelSize: 10
            font.bold: true
            font.family: "monospace"
            color: "white"
        }
    }
}
