import QtQuick
import ZumliTV.Kit
import ZumliTV.Metadata
import ZumliTV.Playback
import ZumliTV.Player
import ZumliTV.Episodes

// The picture of the playing episode (or its artwork while there is none,
// or while the mini player shows it), the dimming, the keyboard-seek badge,
// the edge shade, the controls, the engine's status toast and the
// next-episode countdown.
Item {
    id: stage

    required property EpisodePlayerController controller

    objectName: "episodeVideoStage"
    clip: true

    HoverHandler {
        onHoveredChanged: stage.controller.handleHover(hovered)
    }
    TapHandler {
        onTapped: stage.controller.toggleControls()
    }

    // The stage keeps its surface while the mini player shows the picture:
    // the picture moves between the two and is never left without a home.
    MoviePlayerSurface {
        objectName: "episodeSurface"
        anchors.fill: parent
        visible: stage.controller.showsPicture
        kind: stage.controller.surfaceKind
        identity: stage.controller.streamURL !== "" ? stage.controller.surfaceIdentity : ""
    }

    Item {
        anchors.fill: parent
        visible: !stage.controller.showsPicture
        CachedImage {
            anchors.fill: parent
            source: stage.controller.artworkURL
            fillMode: Image.PreserveAspectCrop
            placeholder: Component { Rectangle { color: Colors.themeCard } }
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.4)
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: stage.controller.videoDimLevel > 0
        color: Qt.rgba(0, 0, 0, stage.controller.videoDimLevel)
    }

    SeekOverlay {
        anchors.centerIn: parent
        seek: stage.controller.keyboardSeek
    }

    EdgeShadeGradients {
        anchors.fill: parent
        opacity: stage.controller.showControls ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    }

    EpisodeControlsOverlay {
        anchors.fill: parent
        controller: stage.controller
    }

    EpisodeCenterTransport {
        id: transport
        anchors.centerIn: parent
        anchors.verticalCenterOffset: stage.controller.isFullscreen ? 0 : -24
        controller: stage.controller
    }

    PlaybackFailureView {
        objectName: "episodePlaybackFailure"
        anchors.fill: parent
        retryText: Texts.retry
        accent: Colors.episodeAccent
        // Above the back / play / forward circles, clear of the top bar (22
        // from the top, 44 tall): a second click on Retry never lands on
        // play/pause once the card has gone.
        cardCenterY: Math.max(22 + 44 + 12 + cardHeight / 2, transport.y - 16 - cardHeight / 2)
    }

    PlaybackStatusToastView {
        objectName: "episodeStatusToast"
        anchors.top: parent.top
        anchors.topMargin: 74
        anchors.horizontalCenter: parent.horizontalCenter
        enabled: false
    }

    EpisodeAutoPlayOverlay {
        anchors.fill: parent
        controller: stage.controller
    }
}
