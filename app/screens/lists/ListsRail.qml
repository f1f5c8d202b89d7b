import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// The rail of lists: a header with the count, every list (scrolls when they
// do not fit), and the New List button at the bottom.
Rectangle {
    id: rail

    required property MacListsController controller

    color: Qt.rgba(0, 0, 0, 0.22)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 28
            Layout.bottomMargin: 16
            spacing: 5
            RowLayout {
                spacing: 6
                SymbolIcon {
                    name: "list.bullet.rectangle.fill"
                    size: 10
                    font.weight: Font.Black
                    color: Colors.listsAccent
                }
                Text {
                    objectName: "listsRailCount"
                    text: rail.controller.listCountText
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    font.family: "monospace"
                    font.letterSpacing: 1.5
                    color: Colors.listsTextTertiary
                }
            }
            Text {
                text: Texts.lists
                font.pixelSize: 24
                font.weight: Font.Black
                color: Colors.listsTextPrimary
            }
        }

        ListView {
            id: rows
            objectName: "listsRail"
            visible: count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: rail.controller.lists
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            move: Transition { NumberAnimation { property: "y"; duration: Motion.standard; easing.type: Easing.OutCubic } }
            moveDisplaced: Transition { NumberAnimation { property: "y"; duration: Motion.standard; easing.type: Easing.OutCubic } }
            delegate: ListsRailRow {
                width: rows.width
                highlighted: listId === rail.controller.selectedListId
                onClicked: rail.controller.selectList(listId)
            }
        }

        ColumnLayout {
            visible: rows.count === 0
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            spacing: 8
            Text {
                text: Texts.noListsYet
                font.pixelSize: 13
                font.weight: Font.Bold
                color: Colors.listsTextPrimary
            }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: Texts.noListsYetHint
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Colors.listsTextSecondary
            }
        }
        Item {
            visible: rows.count === 0
            Layout.fillHeight: true
        }

        ListsAccentButton {
            objectName: "listsRailNewList"
            Layout.fillWidth: true
            Layout.margins: 18
            implicitHeight: 40
            text: Texts.newList
            onClicked: rail.controller.startNewList()
        }
    }
}
