import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// A section without entries: an icon, a title and a hint in a dashed box.
Item {
    id: empty

    property string symbol
    property string title
    property string message
    property color accent

    implicitHeight: row.implicitHeight + 28

    Rectangle {
        anchors.fill: parent
        radius: 13
        color: Qt.rgba(1, 1, 1, 0.028)
    }
    ListsDashedFrame {
        anchors.fill: parent
        radius: 13
        dash: 5
        gap: 6
        lineWidth: 1
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        ListsIconTile {
            implicitWidth: 42
            implicitHeight: 42
            radius: 11
            tint: 0.11
            accent: empty.accent
            symbol: empty.symbol
            symbolSize: 17
            symbolWeight: Font.Bold
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                text: empty.title
                font.pixelSize: 14
                font.weight: Font.Bold
                color: Colors.listsTextPrimary
            }
            Text {
                Layout.fillWidth: true
                text: empty.message
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Colors.listsTextSecondary
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
