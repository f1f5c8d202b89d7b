import QtQuick
import ZumliTV.Kit
import ZumliTV.Playback
import ZumliTV.Player

// The picture area: the engine's picture (else the backdrop), dimming, the
// keyboard-seek overlay, edge shading, the controls, the central transport
// and the coordinator's status toast. Pointing in shows the controls; a
// click toggles them.
Item {
    id: area

    required property MoviePlayerController controller

    objectName: "playerVideoArea"
    clip: true

    HoverHandler { onHoveredChanged: area.controller.handleHover(hovered) }
    // A click on bare picture; the controls take their own clicks.
    TapHandler { onTapped: area.controller.toggleControls() }

    MoviePlayerSurface {
        objectName: "moviePlayerPicture"
        anchors.fill: parent
        visible: area.controller.showsPicture
        kind: area.controller.surfaceKind
        identity: area.controller.showsPicture ? area.controller.surfaceIdentity : ""
    }

    Item {
        anchors.fill: parent
        visible: !area.controller.showsPicture
        Rectangle {
            anchors.fill: parent
            color: Colors.themeCard
        }
        CachedImage {
            anchors.fill: parent
            source: area.controller.backdropURL
            fillMode: Image.PreserveAspectCrop
            placeholder: Component { Item {} }
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.4)
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: area.controller.videoDimLevel > 0
        color: Qt.rgba(0, 0, 0, area.controller.videoDimLevel)
        enabled: false
    }

    SeekOverlay {
        anchors.centerIn: parent
        seek: area.controller.keyboardSeek
    }

    EdgeShadeGradients {
        anchors.fill: parent
        opacity: area.controller.showControls ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    }

    Item {
        objectName: "playerControls"
        anchors.fill: parent
        anchors.leftMargin: 26
        anchors.rightMargin: 26
        anchors.topMargin: 22
        anchors.bottomMargin: 22
        opacity: area.controller.showControls ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

        PlayerTopBar {
            anchors.top: parent.top
            width: parent.width
            controller: area.controller
        }
        PlayerControlPanel {
            anchors.bottom: parent.bottom
            width: parent.width
            controller: area.controller
        }
    }

    PlayerCenterTransport {
        id: transport
        anchors.centerIn: parent
        anchors.verticalCenterOffset: area.controller.isFullscreen ? 0 : -24
        controller: area.controller
        readonly property bool shown: area.controller.showControls || !area.controller.isReady
        opacity: shown ? 1 : 0
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    }

    PlaybackFailureView {
        objectName: "filmPlaybackFailure"
        anchors.fill: parent
        retryText: Texts.retry
        accent: Colors.playerAccent
        // Above the back / play / forward circles, clear of the top bar (22
        // from the top, 44 tall): a second click on Retry never lands on
        // play/pause once the card has gone.
        cardCenterY: Math.max(22 + 44 + 12 + cardHeight / 2, transport.y - 16 - cardHeight / 2)
    }

    PlaybackStatusToastView {
        objectName: "filmStatusToast"
        anchors.top: parent.top
        anchors.topMargin: 74
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
    }
}
