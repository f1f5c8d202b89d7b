import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// Asks before the whole history and its resume points are removed. Shown
// while the controller waits for an answer; Escape or a click outside
// keeps everything.
Popup {
    id: dialog

    property string title
    property string message
    property string confirmTitle
    property string cancelTitle
    signal confirmed()
    signal cancelled()

    objectName: "historyClearDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    modal: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: dialog.cancelled()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    background: Rectangle {
        radius: 16
        color: "#0D1218"
        border.width: 1
        border.color: Colors.historyHairline
    }
    contentItem: Column {
        spacing: 14
        Row {
            spacing: 12
            Rectangle {
                width: 38
                height: 38
                radius: 10
                color: Qt.rgba(Colors.historyDanger.r, Colors.historyDanger.g, Colors.historyDanger.b, 0.12)
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "trash"
                    size: 16
                    color: Colors.historyDanger
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: dialog.availableWidth - 50
                text: dialog.title
                color: Colors.historyTextPrimary
                font.pixelSize: 18
                font.weight: Font.Black
                wrapMode: Text.WordWrap
            }
        }
        Text {
            width: dialog.availableWidth
            text: dialog.message
            color: Colors.historyTextSecondary
            font.pixelSize: 13
            font.weight: Font.Medium
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: 4 }
        Row {
            anchors.right: parent.right
            spacing: 10
            AbstractButton {
                objectName: "historyClearCancel"
                implicitWidth: cancelText.implicitWidth + 32
                implicitHeight: 36
                onClicked: dialog.close()
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.width: 1
                    border.color: Colors.historyHairline
                }
                contentItem: Text {
                    id: cancelText
                    text: dialog.cancelTitle
                    color: Colors.historyTextPrimary
                    font.pixelSize: 13
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            AbstractButton {
                objectName: "historyClearConfirm"
                implicitWidth: confirmText.implicitWidth + 32
                implicitHeight: 36
                onClicked: dialog.confirmed()
                background: Rectangle { radius: 10; color: Colors.historyDanger }
                contentItem: Text {
                    id: confirmText
                    text: dialog.confirmTitle
                    color: "white"
                    font.pixelSize: 13
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
