import QtQuick
import ZumliTV.Kit
import ZumliTV.Player

// In full screen: the side panel slides in from the trailing edge over a
// dimmed picture; a click on the dimmed area or the close button closes it.
Item {
    id: overlay

    required property MoviePlayerController controller

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.24)
        TapHandler { onTapped: overlay.controller.closeFullscreenPanel() }
    }

    Rectangle {
        id: panel
        objectName: "fullscreenDetailPanel"
        width: 420
        height: parent.height
        x: overlay.visible ? parent.width - width : parent.width
        color: Qt.rgba(0, 0, 0, 0.92)
        Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }

        PlayerSidePanelContainer {
            anchors.fill: parent
            controller: overlay.controller
        }
        Rectangle {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 16
            width: 30
            height: 30
            radius: 15
            color: Qt.rgba(1, 1, 1, 0.08)
            SymbolIcon {
                anchors.centerIn: parent
                name: "xmark"
                size: 13
                color: Qt.rgba(1, 1, 1, 0.9)
            }
            TapHandler { onTapped: overlay.controller.closeFullscreenPanel() }
        }
    }
}
