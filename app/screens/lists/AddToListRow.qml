import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// One list in the add-to-list sheet, marked when it holds the item.
MouseArea {
    id: row

    required property string listId
    required property string name
    required property string icon
    required property int itemCount
    required property string itemCountText
    required property bool isMember
    required property color accent

    implicitHeight: content.implicitHeight + 26
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 13
        color: row.isMember ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.10) : Qt.rgba(1, 1, 1, 0.045)
        border.width: 1
        border.color: row.isMember ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.30) : Colors.listsHairline
        Behavior on color { ColorAnimation { duration: Motion.quick } }
    }
    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 13
        spacing: 12
        ListsIconTile {
            implicitWidth: 42
            implicitHeight: 42
            radius: 11
            tint: 0.13
            accent: row.accent
            symbol: row.icon
            symbolSize: 17
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: 14
                font.weight: Font.Bold
                color: Colors.listsTextPrimary
                elide: Text.ElideRight
            }
            Text {
                text: row.itemCountText
                font.pixelSize: 11
                font.weight: Font.Bold
                font.family: "monospace"
                color: Colors.listsTextTertiary
            }
        }
        SymbolIcon {
            Layout.leftMargin: 8
            name: row.isMember ? "checkmark.circle.fill" : "plus.circle"
            size: 20
            font.weight: Font.Black
            color: row.isMember ? row.accent : Colors.listsTextSecondary
        }
    }
}
