import QtQuick
import QtQuick.Controls
import ZumliTV.Player

// Skip back, the big play button (a spinner while loading or buffering),
// skip forward.
Row {
    id: transport

    required property MoviePlayerController controller

    spacing: 18

    PlayerCircleButton {
        objectName: "playerSkipBackward"
        anchors.verticalCenter: parent.verticalCenter
        symbol: "gobackward.10"
        onClicked: transport.controller.skipBackward()
    }
    Item {
        objectName: "playerBigPlay"
        width: 92
        height: 92
        // The loading indicator takes the click too (and does nothing): the
        // picture under it does not toggle the controls.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: transport.controller.playPauseIfReady()
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.48)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: !transport.controller.isReady
            visible: running
            scale: 1.12
        }
        PlayerCircleButton {
            anchors.centerIn: parent
            visible: transport.controller.isReady
            symbol: transport.controller.engineIsPlaying ? "pause.fill" : "play.fill"
            glyphSize: 36
            diameter: 92
            fill: 0
            onClicked: transport.controller.playPauseIfReady()
        }
    }
    PlayerCircleButton {
        objectName: "playerSkipForward"
        anchors.verticalCenter: parent.verticalCenter
        symbol: "goforward.10"
        onClicked: transport.controller.skipForward()
    }
}
