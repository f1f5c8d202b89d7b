import QtQuick
import QtMultimedia

// The picture of the platform-player engine: the whole picture, centred
// with its proportions kept, on black, without controls of its own. The
// engine keeps one video sink; this surface takes it when it is made or
// given another player, and gives it up when it goes only if it still holds
// it (the surface that replaced it keeps the picture).
Item {
    id: root

    // The platform engine; none shows black.
    property var player: null
    property var shownPlayer: null

    function takePicture() {
        if (root.shownPlayer && root.shownPlayer !== root.player && root.shownPlayer.videoSink === output.videoSink)
            root.shownPlayer.videoSink = null
        root.shownPlayer = root.player
        if (root.player && root.player.videoSink !== output.videoSink)
            root.player.videoSink = output.videoSink
    }

    onPlayerChanged: takePicture()
    Component.onCompleted: takePicture()
    Component.onDestruction: {
        if (root.shownPlayer && root.shownPlayer.videoSink === output.videoSink)
            root.shownPlayer.videoSink = null
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }
}
