import QtQuick
import ZumliTV.Kit
import ZumliTV.Episodes

// Track, buffered range, progress and knob. Dragging shows the time under
// the pointer; the engine seeks when the drag ends (a click seeks to the
// clicked point).
Item {
    id: bar

    required property EpisodePlayerController controller
    readonly property real progressWidth: width * controller.progressFraction

    objectName: "episodeSeekBar"
    implicitHeight: 12

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.2)
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width * bar.controller.bufferedFraction
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.3)
    }
    // The played part and the knob glow amber.
    Item {
        objectName: "episodeSeekPlayed"
        anchors.verticalCenter: parent.verticalCenter
        width: bar.progressWidth
        height: 4
        SoftShadow { cornerRadius: 2; blur: 4; strength: 0.8; color: Colors.episodeAccent }
        Rectangle { anchors.fill: parent; radius: 2; color: Colors.episodeAccent }
    }
    Item {
        objectName: "episodeSeekKnob"
        anchors.verticalCenter: parent.verticalCenter
        x: bar.progressWidth - 6
        width: 12
        height: 12
        SoftShadow { cornerRadius: 6; blur: 4; strength: 0.9; color: Colors.episodeAccent }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: "white"
            border.width: 1
            border.color: Qt.rgba(1, 0.72, 0.16, 0.8)
        }
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => bar.controller.scrubTo(mouse.x / bar.width)
        onPositionChanged: mouse => bar.controller.scrubTo(mouse.x / bar.width)
        onReleased: mouse => bar.controller.endScrub(mouse.x / bar.width)
    }
}
