import QtQuick
import ZumliTV.Kit
import ZumliTV.Episodes

// The series side panel on its dark ground with a faint line along its
// leading edge. Its content is prepared off the main thread and made a few
// pieces per frame, so showing the panel never holds up a frame; the ground
// and the line are there at once.
Rectangle {
    id: frame

    required property EpisodePlayerController controller
    // Every block of the content has been made.
    readonly property bool complete: content.status === Loader.Ready && content.item.complete
    readonly property real sideMargin: 24

    objectName: "episodeSidePanel"
    color: Colors.playerSidePanel

    Loader {
        id: content
        anchors.fill: parent
        anchors.leftMargin: frame.sideMargin
        anchors.rightMargin: frame.sideMargin
        asynchronous: true
        Component.onCompleted: setSource(Qt.resolvedUrl("EpisodeSidePanelContent.qml"), {
            controller: frame.controller,
            ground: Qt.binding(() => frame.color),
            sideMargin: frame.sideMargin
        })
    }
    // Drawn as smooth, like the rounded shapes, so the panel's first frame
    // needs no drawing kind of its own for a see-through plain rectangle.
    Rectangle {
        width: 1
        height: parent.height
        antialiasing: true
        color: Qt.rgba(1, 1, 1, 0.07)
    }
}
