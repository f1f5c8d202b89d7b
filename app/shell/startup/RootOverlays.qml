import QtQuick
import ZumliTV.Kit
import ZumliTV.Startup

// What lies over the root's content: the application menu's command and
// the offer of an available update. Both use Qt Quick Controls, whose modules the root
// does not load before its first frame; the root loads this file after it.
Item {
    id: overlays

    property RootContentController gates

    ApplicationMenu {}

    AlertDialog {
        objectName: "optionalUpdateAlert"
        shown: overlays.gates ? overlays.gates.showOptionalUpdate : false
        title: Texts.optionalUpdateTitle
        message: Texts.optionalUpdateMessage
        acceptText: Texts.forceUpdateButton
        acceptName: "optionalUpdateButton"
        rejectText: Texts.optionalUpdateLater
        rejectName: "optionalUpdateLaterButton"
        onAccepted: Updater.openDownloadPage()
        onClosed: if (overlays.gates) overlays.gates.dismissOptionalUpdate()
    }
}
