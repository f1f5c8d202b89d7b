import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Startup

// The application menu inside the window (the desktop has no global menu
// bar here): "Güncellemeleri Kontrol Et..." with Ctrl+U, and the outcome of
// the check it starts.
Item {
    id: menuRoot

    implicitWidth: 28
    implicitHeight: 28

    Shortcut {
        sequence: "Ctrl+U"
        context: Qt.ApplicationShortcut
        onActivated: Updater.checkForUpdates()
    }

    Rectangle {
        objectName: "applicationMenuButton"
        anchors.fill: parent
        radius: 8
        color: hover.hovered || menu.visible ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
        SymbolIcon {
            anchors.centerIn: parent
            name: "ellipsis"
            size: 16
            color: Qt.rgba(1, 1, 1, hover.hovered || menu.visible ? 0.9 : 0.45)
        }
        HoverHandler { id: hover }
        TapHandler { onTapped: menu.open() }
    }

    Menu {
        id: menu
        y: menuRoot.height + 4
        MenuItem {
            objectName: "checkForUpdatesMenuItem"
            text: Updater.menuTitle
            onTriggered: Updater.checkForUpdates()
            contentItem: Row {
                spacing: 24
                leftPadding: 8
                Text { text: Updater.menuTitle; font.pixelSize: 13; color: Colors.themeTextPrimary }
                Text { text: "Ctrl+U"; font.pixelSize: 12; color: Colors.themeTextMuted }
            }
        }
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
