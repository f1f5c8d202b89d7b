import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// One tab of the sidebar: its symbol, a folder, its title (given in
// capitals) and its count; the chosen one is tinted and marked by a bar on
// the left.
AbstractButton {
    id: tabRow

    property string symbol
    property string title
    property int count: 0
    property bool selected: false

    implicitHeight: 42

    background: Item {
        Rectangle {
            anchors.fill: parent
            visible: tabRow.selected
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(Colors.favoritesAccent.r, Colors.favoritesAccent.g, Colors.favoritesAccent.b, 0.18) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            width: 2
            height: parent.height
            color: tabRow.selected ? Colors.favoritesAccent : "transparent"
        }
    }
    contentItem: Item {
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 11
            SymbolIcon {
                width: 20
                name: tabRow.symbol
                size: 16
                color: tabRow.selected ? Colors.favoritesAccent : Colors.favoritesTextTertiary
            }
            SymbolIcon {
                name: "folder"
                size: 12
                color: tabRow.selected ? Colors.favoritesAccent
                                       : Qt.rgba(1, 1, 1, 0.40 * 0.72)
            }
            Text {
                text: tabRow.title
                color: tabRow.selected ? Colors.favoritesTextPrimary : Colors.favoritesTextSecondary
                font.pixelSize: 13
                font.weight: tabRow.selected ? Font.Bold : Font.DemiBold
                font.letterSpacing: 0.5
            }
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: tabRow.count
            color: tabRow.selected ? Colors.favoritesAccent : Colors.favoritesTextTertiary
            font.pixelSize: 12
            font.bold: true
            font.family: "monospace"
        }
    }
}
