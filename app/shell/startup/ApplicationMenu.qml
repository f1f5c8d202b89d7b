import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Startup

// The application menu's command inside the window (the desktop has no
// global menu bar here): Ctrl+U checks for updates from every screen, and
// the outcome of the check shows here. Its button (ApplicationMenuButton)
// floats beside the bottom bar, where it covers no content.
Item {
    id: menuRoot

    Shortcut {
        sequence: "Ctrl+U"
        context: Qt.ApplicationShortcut
        onActivated: Updater.checkForUpdates()
    }

    AlertDialog {
        objectName: "updateCheckResult"
        shown: Updater.showResult
        title: Updater.resultTitle
        message: Updater.resultMessage
        acceptText: Updater.offersDownloadPage ? Updater.downloadButtonTitle : ""
        acceptName: "updateCheckDownloadButton"
        rejectText: Updater.closeButtonTitle
        onAccepted: Updater.openDownloadPage()
        onClosed: Updater.dismissResult()
    }
}
