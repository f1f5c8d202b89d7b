import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// A counter of one kind of content in the shown list.
Rectangle {
    id: card

    property string symbol
    property string title
    property int value
    property color accent

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: row.implicitHeight + 32
    radius: 14
    color: Colors.listsCardFill
    border.width: 1
    border.color: Colors.listsHairline

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 14
        ListsIconTile {
            implicitWidth: 42
            implicitHeight: 42
            radius: 11
            tint: 0.12
            borderOpacity: 0.25
            accent: card.accent
            symbol: card.symbol
            symbolSize: 18
            symbolWeight: Font.Bold
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: card.value
                font.pixelSize: 30
                font.weight: Font.Black
                color: Colors.listsTextPrimary
            }
            Text {
                Layout.fillWidth: true
                objectName: "statCardTitle"
                text: ListsText.upper(card.title)
                font.pixelSize: 11
                font.weight: Font.Bold
                font.family: "monospace"
                font.letterSpacing: 1.2
                color: Colors.listsTextTertiary
            }
        }
    }
}
