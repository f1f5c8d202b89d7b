import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// The hub's clear button, in the danger colour.
AbstractButton {
    id: button

    property string title

    implicitWidth: row.implicitWidth + 26
    implicitHeight: 38
    background: Rectangle {
        radius: 10
        color: Qt.rgba(Colors.historyDanger.r, Colors.historyDanger.g, Colors.historyDanger.b, button.hovered ? 0.16 : 0.10)
        border.width: 1
        border.color: Qt.rgba(Colors.historyDanger.r, Colors.historyDanger.g, Colors.historyDanger.b, 0.24)
    }
    hoverEnabled: true
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 7
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "trash"
                size: 12
                color: Colors.historyDanger
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.title
                color: Colors.historyDanger
                font.pixelSize: 12
                font.bold: true
            }
        }
    }
}
