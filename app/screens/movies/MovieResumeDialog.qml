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
        objectName: "resumeMessage"
        text: dialog.controller.resumeMessage
        wrapMode: Text.WordWrap
        font.pixelSize: 13
        color: Colors.themeTextSecondary
    }
    // An alert of three buttons stacks them, the default one first.
    footer: ColumnLayout {
        spacing: 8
        Item { Layout.preferredHeight: 4 }
        Button {
            objectName: "resumeContinue"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            highlighted: true
            tint: DetailStyle.accent
            text: Texts.continueWatching
            onClicked: dialog.controller.continueWatching()
        }
        Button {
            objectName: "resumeFromStart"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: Texts.startFromBeginning
            onClicked: dialog.controller.startFromBeginning()
        }
        Button {
            objectName: "resumeCancel"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            text: Texts.cancel
            onClicked: dialog.reject()
        }
    }
}
