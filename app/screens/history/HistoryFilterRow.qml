import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// One filter of the hub's sidebar: its symbol, a folder, its title (given
// in capitals) and its count; the chosen one is tinted and marked by a bar on
// the left.
AbstractButton {
    id: filterRow

    property string symbol
    property string title
    property int count: 0
    property bool selected: false

    implicitHeight: 42

    background: Item {
        Rectangle {
            anchors.fill: parent
            visible: filterRow.selected
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.18) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            width: 2
            height: parent.height
            color: filterRow.selected ? Colors.historyAccent : "transparent"
        }
    }
    contentItem: Item {
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.right: countText.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 11
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                name: filterRow.symbol
                size: 16
                color: filterRow.selected ? Colors.historyAccent : Colors.historyTextTertiary
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "folder"
                size: 12
                color: filterRow.selected ? Colors.historyAccent : Qt.rgba(1, 1, 1, 0.40 * 0.72)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: filterRow.title
                color: filterRow.selected ? Colors.historyTextPrimary : Colors.historyTextSecondary
                font.pixelSize: 13
                font.weight: filterRow.selected ? Font.Bold : Font.DemiBold
                font.letterSpacing: 0.5
            }
        }
        Text {
            id: countText
            objectName: "historyFilterCount"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: filterRow.count
            color: filterRow.selected ? Colors.historyAccent : Colors.historyTextTertiary
            font.pixelSize: 12
            font.bold: true
            font.family: "monospace"
        }
    }
}
