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

    objectName: "episodeSidePanel"
    color: Colors.playerSidePanel

    Loader {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        asynchronous: true
        Component.onCompleted: setSource(Qt.resolvedUrl("EpisodeSidePanelContent.qml"), { controller: frame.controller })
    }
    Rectangle {
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.07)
    }
}
