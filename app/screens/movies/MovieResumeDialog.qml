import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit

// The resume prompt: continue, start over or cancel.
Dialog {
    id: dialog

    property MovieDetailController controller

    objectName: "movieResumeDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    modal: true
    closePolicy: Popup.CloseOnEscape
    title: Texts.continueWatching
    // Closed by Escape or by the cancel button.
    onRejected: controller.cancelResume()

    Connections {
        target: dialog.controller
        function onResumeChanged() {
            if (dialog.controller.showResumePrompt)
                dialog.open()
            else
                dialog.close()
        }
    }

    contentItem: Text {
        text: dialog.controller.resumeMessage
        wrapMode: Text.WordWrap
        font.pixelSize: 13
        color: dialog.palette.windowText
    }
    footer: DialogButtonBox {
        Button {
            objectName: "resumeContinue"
            text: Texts.continueWatching
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: dialog.controller.continueWatching()
        }
        Button {
            objectName: "resumeFromStart"
            text: Texts.startFromBeginning
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: dialog.controller.startFromBeginning()
        }
        Button {
            objectName: "resumeCancel"
            text: Texts.cancel
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
