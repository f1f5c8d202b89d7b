import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// The parental-control PIN sheet. Presenters hand it their settings object,
// whose "parentControlPin" and "parentControlEnabled" it writes:
//     ParentControlSheet { settings: settingsController; onSaved: settingsController.save() }
// Save writes the PIN and switches the lock on; Cancel switches it off;
// the close button writes nothing.
Popup {
    id: sheet

    property QtObject settings
    readonly property ParentControlSheetController controller: ParentControlSheetController {
        settings: sheet.settings
    }
    signal saved()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    height: 400
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    onAboutToShow: controller.reset()

    Connections {
        target: sheet.controller
        function onSaved() { sheet.saved() }
        function onDismissRequested() { sheet.close() }
    }

    background: Rectangle { objectName: "pinSheetBackground"; color: Colors.pinSheetBackground }

    contentItem: ColumnLayout {
        objectName: "parentControlSheet"
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            objectName: "pinHeader"
            implicitHeight: 80
            color: Colors.pinSheetBand
            RowLayout {
                anchors.fill: parent
                anchors.margins: 24
                Text {
                    objectName: "pinTitle"
                    text: Texts.parentControlPin
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    color: Colors.pinSheetText
                }
                Item { Layout.fillWidth: true }
                SymbolIcon {
                    objectName: "pinClose"
                    name: "xmark.circle.fill"
                    size: 24
                    color: Colors.pinSheetTextMuted
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.controller.close()
                    }
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 32
            spacing: 24
            Text {
                objectName: "pinDescription"
                Layout.fillWidth: true
                text: Texts.pinDigitDescription
                font.pixelSize: 14
                color: Colors.pinSheetTextMuted
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 16
                PinField {
                    objectName: "pinEntry"
                    placeholder: Texts.pinCode + " (4)"
                    value: sheet.controller.pin
                    onEdited: value => sheet.controller.pin = value
                }
                PinField {
                    objectName: "pinRepeatEntry"
                    placeholder: Texts.pinRepeat
                    value: sheet.controller.confirmPin
                    onEdited: value => sheet.controller.confirmPin = value
                }
            }
            Text {
                objectName: "pinError"
                Layout.alignment: Qt.AlignHCenter
                visible: sheet.controller.hasError
                text: sheet.controller.errorMessage
                font.pixelSize: 12
                color: "#EF4444"
            }
        }
        Item { Layout.fillHeight: true }
        Rectangle {
            Layout.fillWidth: true
            objectName: "pinFooter"
            implicitHeight: 98
            color: Colors.pinSheetBand
            RowLayout {
                anchors.fill: parent
                anchors.margins: 24
                spacing: 16
                PinSheetButton {
                    objectName: "pinCancel"
                    text: Texts.cancel
                    textColor: Colors.pinSheetTextMuted
                    fill: Colors.pinSheetField
                    onClicked: sheet.controller.cancel()
                }
                PinSheetButton {
                    objectName: "pinSave"
                    text: Texts.save
                    textColor: "white"
                    fill: sheet.controller.isFormValid ? Colors.accent500
                                                       : Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.5)
                    enabled: sheet.controller.isFormValid
                    onClicked: sheet.controller.save()
                }
            }
        }
    }
}
