import QtQuick
import ZumliTV.Kit
import ZumliTV.Playback
import ZumliTV.LiveTV

// The selected channel's player inside the detail column, with the hosts
// of its full-screen and mini-player windows.
Item {
    id: inline

    property var channel
    property string programmeTitle
    readonly property LiveTVPlayerController player: LiveTVPlayerController {
        channel: inline.channel
    }

    signal previousChannel()
    signal nextChannel()
    signal addToList()

    Component.onCompleted: player.appear()
    Component.onDestruction: player.disappear()
    // Hidden with its screen: the channel stops, and starts again when shown.
    onVisibleChanged: visible ? player.appear() : player.disappear()

    SoftShadow {
        objectName: "inlinePlayerShadow"
        cornerRadius: 14
        blur: 34
        offsetY: 18
        strength: 0.45
        color: "black"
    }
    Item {
        id: frame
        anchors.fill: parent
        layer.enabled: true
        layer.effect: null
        clip: true

        LiveTVPlayerContent {
            objectName: "inlinePlayerContent"
            anchors.fill: parent
            player: inline.player
            programmeTitle: inline.programmeTitle
            showVideo: !inline.player.isFullscreenPresented && !inline.player.isPiPPresented
            onPreviousChannel: inline.previousChannel()
            onNextChannel: inline.nextChannel()
            onAddToList: inline.addToList()
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.07)
        }
    }
    HoverHandler {
        onHoveredChanged: hovered ? inline.player.pointerEntered() : inline.player.pointerExited()
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: inline.player.tap()
    }

    FullscreenPlayerWindow {
        objectName: "fullscreenHost"
        width: 0
        height: 0
        isPresented: inline.player.isFullscreenPresented
        onIsPresentedChanged: inline.player.isFullscreenPresented = isPresented
        content: Component {
            LiveTVPlayerContent {
                objectName: "fullscreenPlayerContent"
                player: inline.player
                programmeTitle: inline.programmeTitle
                showVideo: true
                forceSurface: true
                keepOverlays: true
                onPreviousChannel: inline.previousChannel()
                onNextChannel: inline.nextChannel()
                onAddToList: inline.addToList()
                Component.onCompleted: inline.player.fullscreenShown()
            }
        }
    }
    FloatingMiniPlayerWindow {
        objectName: "miniPlayerHost"
        width: 0
        height: 0
        preferredSize: Qt.size(460, 259)
        isPresented: inline.player.isPiPPresented
        onIsPresentedChanged: inline.player.isPiPPresented = isPresented
        content: Component {
            LiveTVMiniPlayerContent {
                objectName: "miniPlayerContent"
                player: inline.player
                programmeTitle: inline.programmeTitle
            }
        }
    }
}
