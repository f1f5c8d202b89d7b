import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Series

// The content area: the featured series and the header above the series,
// shown as a grid of posters or a list of rows, and the paging spinner.
Item {
    id: content

    required property SeriesLibraryController controller

    readonly property real innerWidth: Math.max(0, width - 56)
    readonly property real tileWidth: SeriesGridLayout.cellWidth(innerWidth, 150, 190, 16)
    readonly property int columns: SeriesGridLayout.columns(innerWidth, 150, 16)
    readonly property var shownView: controller.viewMode === "grid" ? grid : list

    // The first row in sight goes to the controller, which keeps it when a
    // series page covers the screen and hands it back afterwards.
    function noteTopRow(view) {
        if (view.visible)
            controller.noteTopRow(Math.max(0, view.indexAt(8, view.contentY + 8)))
    }
    Connections {
        target: content.controller
        function onRestoreRowChanged() {
            if (content.controller.restoreRow < 0)
                return
            content.shownView.positionViewAtIndex(content.controller.restoreRow, GridView.Beginning)
            content.controller.rowRestored()
        }
    }

    Component {
        id: headerComponent
        SeriesLibraryHeader {
            width: content.innerWidth
            controller: content.controller
        }
    }
    Component {
        id: footerComponent
        Item {
            width: content.innerWidth
            height: content.controller.isLoadingNextPage ? 72 : 32
            BusyIndicator {
                anchors.centerIn: parent
                visible: content.controller.isLoadingNextPage
                running: visible
                scale: 0.85
            }
        }
    }

    GridView {
        id: grid
        objectName: "seriesGrid"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.leftMargin: 28
        // Whole cells: the last column's spacing reaches into the margin.
        width: content.columns * cellWidth
        visible: content.controller.viewMode === "grid"
        clip: true
        topMargin: 22
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: content.tileWidth + 16
        cellHeight: content.tileWidth * 1.5 + 10 + 40 + 22
        // By the mode, not the visibility: hidden with its screen, the view
        // keeps its rows and place.
        model: content.controller.viewMode === "grid" ? content.controller.tiles : null
        header: headerComponent
        footer: footerComponent
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: content.noteTopRow(grid)
        // The hero comes and goes with the first page: keep the top in view.
        Connections {
            target: grid.headerItem
            function onHeightChanged() { grid.contentY = grid.originY - grid.topMargin }
        }
        delegate: SeriesPosterTile {
            width: content.tileWidth
            controller: content.controller
        }
    }

    ListView {
        id: list
        objectName: "seriesList"
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        visible: content.controller.viewMode === "list"
        clip: true
        topMargin: 22
        spacing: 6
        boundsBehavior: Flickable.StopAtBounds
        model: content.controller.viewMode === "list" ? content.controller.tiles : null
        header: headerComponent
        footer: footerComponent
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: content.noteTopRow(list)
        Connections {
            target: list.headerItem
            function onHeightChanged() { list.contentY = list.originY - list.topMargin }
        }
        delegate: SeriesCompactRow {
            width: content.innerWidth
            controller: content.controller
        }
    }
}
