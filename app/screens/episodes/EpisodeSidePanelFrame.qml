import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Episodes

// The series side panel on its dark ground with a faint line along its
// leading edge: the details, cast and season chips above the selected
// season's episode rows (made only as they come into view), the similar
// series below them.
Rectangle {
    id: frame

    required property EpisodePlayerController controller

    objectName: "episodeSidePanel"
    color: Colors.playerSidePanel

    ListView {
        id: list
        objectName: "episodeRows"
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: frame.controller.episodeRows
        ScrollBar.vertical: ScrollBar {}

        header: EpisodeSidePanelHeader {
            width: list.width
            controller: frame.controller
        }
        delegate: EpisodeRow {
            width: list.width
            onClicked: frame.controller.playEpisodeAt(index)
        }
        footer: EpisodeSimilarSection {
            width: list.width
            controller: frame.controller
        }
    }
    Rectangle {
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.07)
    }
}
