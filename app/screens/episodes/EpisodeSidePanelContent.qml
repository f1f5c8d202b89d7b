import QtQuick
import QtQuick.Controls
import ZumliTV.Episodes

// What the side panel scrolls: the details, cast and season chips above the
// selected season's episode rows (made only as they come into view, and
// reused), the similar series below them. The rows are listed once the
// blocks above them are made, so they appear in place.
ListView {
    id: list

    property EpisodePlayerController controller
    readonly property bool complete: headerItem !== null && headerItem.complete && footerItem !== null
                                     && footerItem.status === Loader.Ready

    objectName: "episodeRows"
    clip: true
    spacing: 8
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    model: headerItem !== null && headerItem.complete ? controller.episodeRows : null
    ScrollBar.vertical: ScrollBar {}

    header: EpisodeSidePanelHeader {
        width: list.width
        controller: list.controller
    }
    delegate: EpisodeRow {
        width: list.width
        onClicked: list.controller.playEpisodeAt(index)
    }
    footer: Loader {
        width: list.width
        asynchronous: true
        sourceComponent: EpisodeSimilarSection { controller: list.controller }
    }
}
