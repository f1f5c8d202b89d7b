import QtQuick
import ZumliTV.Playback
import ZumliTV.Services
import ZumliTV.Kit
import ZumliTV.LiveTV

// The player as each presentation draws it: the picture (or the channel's
// placeholder), the shade and the controls, the fallback toast, and a
// failed stream's text with its retry.
Item {
    id: content

    property LiveTVPlayerController player
    property string programmeTitle
    property bool showVideo: true
    property bool forceSurface: false
    property bool keepOverlays: false
    property bool showControls: true
    readonly property bool chromeShown: keepOverlays || player.chromeVisible

    signal previousChannel()
    signal nextChannel()
    signal addToList()

    clip: true

    Rectangle { anchors.fill: parent; color: "black" }

    LiveTVEngineSurface {
        anchors.fill: parent
        visible: active
        readonly property bool active: content.showVideo && (content.player.streamURL !== "" || content.forceSurface)
        kind: content.player.surfaceKind
        identity: active && (content.forceSurface || content.player.showsSurface) ? content.player.surfaceIdentity : ""
    }
    LiveTVChannelPlaceholder {
        anchors.fill: parent
        visible: !(content.showVideo && (content.player.streamURL !== "" || content.forceSurface))
        name: content.player.channelName
        categoryText: LiveTVFormat.upper(content.player.channelCategoryName ?? Texts.live)
        logo: content.player.channelLogo
    }

    Item {
        id: shade
        anchors.fill: parent
        opacity: content.chromeShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 112
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.82) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 150
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.88) }
            }
        }
    }

    LiveTVPlayerChrome {
        objectName: "liveChrome"
        anchors.fill: parent
        // Without controls (the mini player draws its own) the layer is not
        // there at all: none of its buttons or tooltips answers the pointer.
        visible: content.showControls
        opacity: content.showControls && content.chromeShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }
        player: content.player
        programmeTitle: content.programmeTitle
        onPreviousChannel: content.previousChannel()
        onNextChannel: content.nextChannel()
        onAddToList: content.addToList()
    }

    PlaybackFailureView {
        id: failure
        objectName: "livePlaybackFailure"
        anchors.fill: parent
        retryText: Texts.retry
        // Above the previous / play / next circles (the play circle is 74
        // tall and centred), clear of the top bar: a second click on Retry
        // never lands on play/pause once the card has gone.
        cardCenterY: Math.max(failure.cardHeight / 2 + 56, height / 2 - 37 - 16 - failure.cardHeight / 2)
    }

    PlaybackStatusToastView {
        objectName: "playbackStatusToast"
        anchors.top: parent.top
        anchors.topMargin: 56
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 32
    }
}
