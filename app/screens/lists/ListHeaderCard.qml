import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// The shown list's card: its icon, name and note, with edit and delete.
Rectangle {
    id: card

    required property MacListsController controller
    readonly property color accent: controller.selectedAccent

    implicitHeight: row.implicitHeight + 36
    radius: 16
    color: Colors.listsCardFill
    border.width: 1
    border.color: Colors.listsHairline

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 18
        spacing: 18
        ListsIconTile {
            implicitWidth: 66
            implicitHeight: 66
            radius: 16
            tint: 0.13
            borderOpacity: 0.3
            accent: card.accent
            symbol: card.controller.selectedIcon
            symbolSize: 26
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: card.controller.selectedName
                font.pixelSize: 28
                font.weight: Font.Black
                color: Colors.listsTextPrimary
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: card.controller.selectedNote !== ""
                      ? card.controller.selectedNote
                      : Texts.listHeaderHint
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Colors.listsTextSecondary
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Row {
            Layout.leftMargin: 18
            spacing: 8
            ListsSquareButton {
                objectName: "listEditButton"
                symbol: "pencil"
                symbolColor: Colors.listsTextPrimary
                fill: Qt.rgba(1, 1, 1, 0.065)
                onClicked: card.controller.editSelectedList()
            }
            ListsSquareButton {
                objectName: "listDeleteButton"
                symbol: "trash"
                symbolColor: Colors.listsDanger
                fill: Qt.rgba(Colors.listsDanger.r, Colors.listsDanger.g, Colors.listsDanger.b, 0.1)
                onClicked: card.controller.askDeleteSelectedList()
            }
        }
    }
}
