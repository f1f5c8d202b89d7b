import QtQuick
import ZumliTV.Kit
import ZumliTV.Episodes

// In full screen, the series panel over the picture: a light veil that
// closes it when tapped, the 420-point panel at the trailing edge and its
// close button.
Item {
    id: layer

    required property EpisodePlayerController controller
    readonly property bool shown: controller.showFullscreenPanel && controller.isFullscreen

    objectName: "episodeFullscreenPanel"
    visible: shown || panel.x < width

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.24)
        opacity: layer.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
        TapHandler { onTapped: layer.controller.closeFullscreenPanel() }
    }

    // The panel's shadow, cast towards the picture.
    Item {
        objectName: "episodeFullscreenPanelShadow"
        x: panel.x; y: panel.y
        width: panel.width; height: panel.height
        opacity: panel.opacity
        SoftShadow { cornerRadius: 0; blur: 40; offsetX: -18; strength: 0.7; color: "black" }
    }
    EpisodeSidePanelFrame {
        id: panel
        width: 420
        height: parent.height
        x: layer.shown ? layer.width - width : layer.width
        opacity: layer.shown ? 1 : 0
        color: Qt.rgba(0, 0, 0, 0.92)
        controller: layer.controller
        // Leaving full screen removes the panel at once.
        Behavior on x { enabled: layer.controller.isFullscreen; NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }
        Behavior on opacity { enabled: layer.controller.isFullscreen; NumberAnimation { duration: 220 } }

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
            TapHandler { onTapped: layer.controller.closeFullscreenPanel() }
        }
    }
}
