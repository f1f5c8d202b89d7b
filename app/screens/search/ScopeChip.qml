import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// One scope with its count; the chosen one is filled with the accent.
AbstractButton {
    id: chip

    property string title
    property var count: 0
    property bool selected: false

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 16
    hoverEnabled: true

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? Colors.searchAccent : Qt.rgba(1, 1, 1, chip.hovered ? 0.07 : 0.045)
        border.width: chip.selected ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 7
            Text {
                id: name
                text: chip.title
                color: chip.selected ? "white" : Qt.rgba(1, 1, 1, 0.62)
                font.pixelSize: 12
                font.bold: true
            }
            Text {
                anchors.baseline: name.baseline
                text: chip.count
                color: Qt.rgba(1, 1, 1, chip.selected ? 0.78 : 0.4)
                font.pixelSize: 10
                font.bold: true
                font.family: "monospace"
            }
        }
    }
}
