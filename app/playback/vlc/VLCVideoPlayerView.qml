import QtQuick
import QtQuick.Window
import QtMultimedia
import ZumliTV.Playback

// The picture of the libvlc engine, as the player screens embed it. The
// engine's player draws into one shared drawable; this view's container
// takes it when the view comes to show and gives it back to the previous
// container when it goes, so moving the picture between the inline view,
// the full-screen window and the mini-player never restarts the stream.
// Every new positive `fullscreenTrigger` shows the picture in a full-screen
// window on the view's screen; exitFullScreen() (or Escape) leaves it.
Item {
    id: root

    // The engine whose picture is shown; the shared one unless a test gives one.
    property var service: VLCPlaybackService
    // The screen's full-screen request counter.
    property int fullscreenTrigger: 0
    readonly property bool isFullScreen: coordinator.isFullScreen
    readonly property var mediaPlayer: service ? service.mediaPlayer : null

    function exitFullScreen() {
        coordinator.exitFullScreen()
    }

    VLCDrawableContainerView {
        id: container
        anchors.fill: parent
        mediaPlayer: root.mediaPlayer
        videoSink: output.videoSink

        VideoOutput {
            id: output
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectFit
        }
    }

    FullscreenCoordinator {
        id: coordinator
        view: root
        active: root.mediaPlayer !== null
        trigger: root.fullscreenTrigger
    }

    Window {
        id: fullScreenWindow
        screen: coordinator.screen ? coordinator.screen : Qt.application.screens[0]
        visibility: coordinator.isFullScreen ? Window.FullScreen : Window.Hidden
        flags: Qt.Window | Qt.FramelessWindowHint
        color: "black"
        title: root.Window.window ? root.Window.window.title : ""

        Loader {
            anchors.fill: parent
            active: coordinator.isFullScreen
            sourceComponent: VLCDrawableContainerView {
                mediaPlayer: root.mediaPlayer
                videoSink: fullScreenOutput.videoSink

                VideoOutput {
                    id: fullScreenOutput
                    anchors.fill: parent
                    fillMode: VideoOutput.PreserveAspectFit
                }
            }
        }

        Shortcut {
            sequence: "Escape"
            enabled: coordinator.isFullScreen
            onActivated: coordinator.exitFullScreen()
        }
    }
}
