import QtQuick
import ZumliTV.Kit
import ZumliTV.Player

// The side panel's frame: its dark fill with a faint line along the
// leading edge.
Rectangle {
    id: container

    required property MoviePlayerController controller

    color: Colors.playerSidePanel

    // The details are made beside the starting film, not before it: the
    // film is asked for as soon as the screen stands, and the panel fills
    // in while the engine opens the stream.
    Loader {
        objectName: "playerSidePanelContent"
        anchors.fill: parent
        asynchronous: true
        sourceComponent: PlayerSidePanelContent { controller: container.controller }
    }
    Rectangle {
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.07)
    }
}
