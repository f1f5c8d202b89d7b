import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Player
import ZumliTV.Episodes

// Back 10 s, play or pause, forward 10 s in the middle of the stage. Shown
// with the controls and while loading or buffering, never over the
// next-episode countdown.
Row {
    id: transport

    required property EpisodePlayerController controller
    readonly property bool shown: (controller.showControls || controller.isBusy) && !controller.showAutoPlayOverlay

    objectName: "episodeCenterTransport"
    spacing: 18
    opacity: shown ? 1 : 0
    enabled: shown
    Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

    PlayerCircleButton {
        anchors.verticalCenter: parent.verticalCenter
        symbol: "gobackward.10"
        glyphSize: 28
        diameter: 58
        fill: 0.36
        onClicked: transport.controller.seekBackward10()
    }
    Item {
        objectName: "episodePlayPause"
        width: 92
        height: 92
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.48)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: transport.controller.isBusy
            visible: running
            scale: 1.12
        }
        SymbolIcon {
            anchors.centerIn: parent
            visible: !transport.controller.isBusy
            name: transport.controller.isPlaying ? "pause.fill" : "play.fill"
            size: 36
            color: "white"
        }
        // Busy, it still takes the click (and does nothing): the stage
        // under it does not toggle the controls.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: transport.controller.playPauseIfReady()
        }
    }
    PlayerCircleButton {
        objectName: "episodeSkipForward"
        anchors.verticalCenter: parent.verticalCenter
        symbol: "goforward.10"
        glyphSize: 28
        diameter: 58
        fill: 0.36
        onClicked: transport.controller.seekForward10()
    }
}
