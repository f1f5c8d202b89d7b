import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// One list in the rail: icon, name and item count; the shown list is lit
// with its colour and a marker at the leading edge.
MouseArea {
    id: row

    required property string listId
    required property string name
    required property string icon
    required property int itemCount
    required property string itemCountText
    required property color accent
    property bool highlighted

    implicitHeight: content.implicitHeight + 22
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        visible: row.highlighted
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.18) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        width: 2
        height: parent.height
        color: row.highlighted ? row.accent : "transparent"
    }
    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 11
        SymbolIcon {
            Layout.preferredWidth: 20
            name: row.icon
            size: 15
            font.weight: Font.DemiBold
            color: row.highlighted ? row.accent : Colors.listsTextTertiary
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.rightMargin: 8
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: 13
                font.weight: row.highlighted ? Font.Bold : Font.DemiBold
                color: row.highlighted ? Colors.listsTextPrimary : Colors.listsTextSecondary
                elide: Text.ElideRight
            }
            Text {
                text: row.itemCountText
                font.pixelSize: 10
                font.weight: Font.Bold
                font.family: "monospace"
                color: Colors.listsTextTertiary
            }
        }
    }
}
