import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// The add-to-list sheet for one film, series or channel. Presenters open it
// and name the item, e.g.
//     sheet.openForMovie(movie.streamId, movie.name)
// Every list shows whether it holds the item; a click adds or removes it.
Popup {
    id: sheet

    readonly property MacAddToListSheetController controller: MacAddToListSheetController {
        turkish: ListsText.tr
    }

    function openForMovie(streamId, title) { controller.setMovie(streamId, title); open() }
    function openForSeries(streamId, title) { controller.setSeries(streamId, title); open() }
    function openForChannel(channelId, title) { controller.setChannel(channelId, title); open() }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 520
    height: 520
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    onClosed: controller.closeEditor()

    background: Rectangle {
        radius: 22
        color: Colors.listsSheetSurface
        border.width: 1
        border.color: Colors.listsHairline
    }

    // The content is not clipped: a clip is square, and the new-list
    // editor's shadow cut square would show as patches at the round corners.
    contentItem: Item {

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 22
                spacing: 14
                ListsIconTile {
                    symbol: sheet.controller.icon
                    symbolSize: 22
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        text: Texts.addToList
                        font.pixelSize: 27
                        font.weight: Font.Black
                        color: Colors.listsTextPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: sheet.controller.title
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Colors.listsTextSecondary
                        elide: Text.ElideRight
                    }
                }
                ListsCloseButton {
                    objectName: "addToListClose"
                    onClicked: sheet.close()
                }
            }

            ListView {
                id: rows
                objectName: "addToListRows"
                visible: count > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                leftMargin: 20
                rightMargin: 20
                bottomMargin: 18
                spacing: 10
                clip: true
                model: sheet.controller.lists
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                move: Transition { NumberAnimation { property: "y"; duration: Motion.quick; easing.type: Easing.OutCubic } }
                moveDisplaced: Transition { NumberAnimation { property: "y"; duration: Motion.quick; easing.type: Easing.OutCubic } }
                delegate: AddToListRow {
                    objectName: "addToListRow_" + name
                    width: rows.width - 40
                    onClicked: sheet.controller.toggle(listId)
                }
            }

            ColumnLayout {
                visible: rows.count === 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                spacing: 16
                Item { Layout.fillHeight: true }
                ListsIconTile {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 68
                    implicitHeight: 68
                    radius: 18
                    tint: 0.12
                    symbol: "list.bullet.rectangle"
                    symbolSize: 30
                    symbolWeight: Font.DemiBold
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: Texts.createAListFirst
                    font.pixelSize: 22
                    font.weight: Font.Black
                    color: Colors.listsTextPrimary
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 330
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: Texts.createAListFirstHint
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Colors.listsTextSecondary
                }
                Item { Layout.fillHeight: true }
            }

            ListsButtonBand {
                Layout.fillWidth: true
                cornerRadius: 22
                ListsPanelButton {
                    objectName: "addToListNewList"
                    Layout.preferredWidth: 10
                    implicitHeight: 42
                    text: Texts.newList
                    symbol: "plus"
                    textColor: "#05070B"
                    fill: Colors.listsAccent
                    onClicked: sheet.controller.startNewList()
                }
                ListsPanelButton {
                    objectName: "addToListDone"
                    Layout.fillWidth: false
                    Layout.preferredWidth: 120
                    implicitHeight: 42
                    text: Texts.done
                    textColor: Colors.listsTextPrimary
                    fill: Qt.rgba(1, 1, 1, 0.07)
                    onClicked: sheet.close()
                }
            }
        }

        // The new-list editor over the whole panel.
        Item {
            anchors.fill: parent
            visible: sheet.controller.editor !== null
            ListsVeil {
                // Over the sheet only: its round corners stay clear.
                radius: 22
                opacityLevel: 0.48
                onDismissed: sheet.controller.closeEditor()
            }
            Loader {
                anchors.centerIn: parent
                objectName: "addToListEditor"
                width: 500
                active: sheet.controller.editor !== null
                sourceComponent: MacListEditor { draft: sheet.controller.editor }
            }
        }
    }
}
