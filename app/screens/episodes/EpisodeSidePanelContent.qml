import QtQuick
import QtQuick.Controls
import ZumliTV.Episodes

// What the side panel scrolls: the details, cast and season chips above the
// selected season's episode rows (made only as they come into view, and
// reused), the similar series below them. The rows are listed once the
// blocks above them are made, so they appear in place.
// Not clipped: the list is as tall as the panel and the panel as the
// window, so what scrolls past its ends is past the window's. A clip would
// give every kind of item a first drawing of its own, which on a software
// renderer costs tens of milliseconds each while the panel opens.
ListView {
    id: list

    property EpisodePlayerController controller
    // The panel's ground and the margins beside the list.
    property color ground
    property real sideMargin
    readonly property bool complete: headerItem !== null && headerItem.complete && footerItem !== null
                                     && footerItem.status === Loader.Ready
    // The list opens at its top: the header's pieces load after the list
    // has placed itself, and each one moves its top up. Until the user
    // scrolls, the top follows.
    property bool userScrolled: false

    objectName: "episodeRows"
    spacing: 8
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    model: headerItem !== null && headerItem.complete ? controller.episodeRows : null
    ScrollBar.vertical: ScrollBar {}
    onMovementStarted: userScrolled = true
    onOriginYChanged: if (!userScrolled) contentY = originY

    header: EpisodeSidePanelHeader {
        width: list.width
        controller: list.controller
        ground: list.ground
        sideMargin: list.sideMargin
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
