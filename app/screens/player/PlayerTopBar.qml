import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Playback
import ZumliTV.Player

// Back, the engine badge, the mini-player button and, outside full
// screen, the side-panel toggle.
Item {
    id: bar

    required property MoviePlayerController controller

    implicitHeight: 44

    PlayerCircleButton {
        objectName: "playerBack"
        symbol: "chevron.left"
        glyphSize: 20
        diameter: 44
        fill: 0.45
        onClicked: bar.controller.close()
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        EngineBadgeView {
            anchors.verticalCenter: parent.verticalCenter
            alwaysVisible: true
        }
        PlayerToolbarButton {
            objectName: "playerPip"
            symbol: "pip"
            tooltip: Texts.pipMode
            onClicked: bar.controller.togglePictureInPicture()
        }
        PanelToggleButton {
            objectName: "playerPanelToggle"
            visible: !bar.controller.isFullscreen
            sidebarShown: bar.controller.showSidebar
            onClicked: bar.controller.toggleSidebar()
        }
    }
}
