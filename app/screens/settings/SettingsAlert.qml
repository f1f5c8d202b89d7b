import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The page's confirmation: the controller's open alert with Cancel and a
// destructive confirm button whose word the controller gives.
Popup {
    id: alert

    required property SettingsController controller

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 360
    modal: true
    padding: 22
    visible: controller.alert.length > 0
    closePolicy: Popup.CloseOnEscape
    onClosed: controller.dismissAlert()
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    background: Rectangle {
        radius: 14
        color: "#15171D"
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: alert.controller.alertTitle
            color: "white"
            font.pixelSize: 16
            font.bold: true
        }
        Text {
            Layout.fillWidth: true
            text: alert.controller.alertMessage
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignRight
            spacing: 10
            SGhostButton {
                objectName: "alertCancel"
                title: Texts.cancel
                onClicked: alert.controller.dismissAlert()
            }
            SGhostButton {
                objectName: "alertConfirm"
                title: alert.controller.alertConfirmTitle
                danger: true
                onClicked: alert.controller.confirmAlert()
            }
        }
    }
}
