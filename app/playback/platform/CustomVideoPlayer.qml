import QtQuick
import QtQuick.Window
import QtMultimedia
import ZumliTV.Playback

// The picture of the platform-player engine, as the live TV screen embeds
// it. The engine keeps one video sink across its items; the view that shows
// last takes it (this view when it comes to show, the full-screen window
// while it is open, this view again afterwards). Every new positive
// `fullscreenTrigger` shows the picture in a full-screen window on the
// view's screen; exitFullScreen() (or Escape) leaves it. The picture fills
// the view, cut to keep its proportions.
Item {
    id: root

    // The engine to show; none shows nothing.
    property var player: PlaybackService
    // The screen's full-screen request counter.
    property int fullscreenTrigger: 0
    readonly property bool isFullScreen: coordinator.isFullScreen

    function exitFullScreen() {
        coordinator.exitFullScreen()
    }

    property var shownPlayer: null

    function takePicture() {
        if (root.shownPlayer && root.shownPlayer !== root.player
                && root.shownPlayer.videoSink === output.videoSink)
            root.shownPlayer.videoSink = null
        root.shownPlayer = root.player
        if (!root.player)
            return
        if (coordinator.isFullScreen && fullScreenLoader.item)
            root.player.videoSink = fullScreenLoader.item.videoSink
        else if (root.visible)
            root.player.videoSink = output.videoSink
    }

    onPlayerChanged: takePicture()
    onVisibleChanged: takePicture()
    Component.onCompleted: takePicture()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    FullscreenCoordinator {
        id: coordinator
        view: root
        trigger: root.fullscreenTrigger
        onIsFullScreenChanged: root.takePicture()
    }

    Window {
        id: fullScreenWindow
        screen: coordinator.screen ? coordinator.screen : Qt.application.screens[0]
        visibility: coordinator.isFullScreen ? Window.FullScreen : Window.Hidden
        flags: Qt.Window | Qt.FramelessWindowHint
        color: "black"

        Loader {
            id: fullScreenLoader
            anchors.fill: parent
            active: coordinator.isFullScreen
            onLoaded: root.takePicture()
            sourceComponent: VideoOutput {
                fillMode: VideoOutput.PreserveAspectCrop
            }
        }

        Shortcut {
            sequence: "Escape"
            enabled: coordinator.isFullScreen
            onActivated: coordinator.exitFullScreen()
        }
    }
}
