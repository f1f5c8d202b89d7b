import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Startup

// The "…" button of the application menu, a small tile in the bottom bar's
// look, and its menu: "Güncellemeleri Kontrol Et..." with its Ctrl+U hint.
Item {
    id: button

    implicitWidth: 40
    implicitHeight: 40

    Rectangle {
        objectName: "applicationMenuButton"
        anchors.fill: parent
        radius: 14
        color: hover.hovered || menu.visible ? Qt.rgba(0.2, 0.21, 0.26, 0.9) : Colors.shellBarFill
        border.color: Colors.shellStroke
        border.width: 1
        SymbolIcon {
            anchors.centerIn: parent
            name: "ellipsis"
            size: 16
            color: hover.hovered || menu.visible ? Colors.shellTextPrimary : Colors.shellTextSecondary
        }
        HoverHandler { id: hover }
        TapHandler { onTapped: menu.open() }
    }

    Menu {
        id: menu
        objectName: "applicationMenu"
        y: -implicitHeight - 8
        MenuItem {
            objectName: "checkForUpdatesMenuItem"
            text: Updater.menuTitle
            hint: "Ctrl+U"
            onTriggered: Updater.checkForUpdates()
        }
    }
}
