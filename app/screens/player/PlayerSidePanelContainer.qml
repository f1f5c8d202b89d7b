import QtQuick
import ZumliTV.Kit
import ZumliTV.Player

// The side panel's frame: its dark fill with a faint line along the
// leading edge.
Rectangle {
    id: container

    required property MoviePlayerController controller

    color: Colors.playerSidePanel

    // The details are made with the screen, so the panel never shows as an
    // empty column while the film starts.
    PlayerSidePanelContent {
        objectName: "playerSidePanelContent"
        anchors.fill: parent
        controller: container.controller
    }
    Rectangle {
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.07)
    }
}
