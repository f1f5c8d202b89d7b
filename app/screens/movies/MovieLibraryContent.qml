import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls

// The right-hand column: banner and header, then the films as a grid of
// posters (as many columns of 150 to 190 points as fit) or a list of rows,
// with the paging footer while a page loads. Only the shown layout exists;
// both read the same loaded pages.
Item {
    id: content

    property MovieLibraryController controller

    readonly property real columnWidth: Math.max(0, width - 56)
    readonly property int columns: Math.max(1, Math.floor((columnWidth + 16) / 166))
    readonly property real tileWidth: Math.min(190, (columnWidth - 16 * (columns - 1)) / columns)
    readonly property Item view: layoutLoader.item

    // The first row in sight goes to the controller, which keeps it when a
    // film page covers the screen and hands it back afterwards.
    function noteTopRow(shown) {
        content.controller.noteTopRow(Math.max(0, shown.indexAt(8, shown.contentY + 8)))
    }
    function restoreRow() {
        if (!content.view || content.controller.restoreRow < 0)
            return
        content.view.positionViewAtIndex(content.controller.restoreRow, GridView.Beginning)
        content.controller.rowRestored()
    }
    Connections {
        target: content.controller
        function onRestoreRowChanged() { content.restoreRow() }
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        sourceComponent: content.controller.viewMode === "grid" ? gridLayout : listLayout
        onLoaded: content.restoreRow()
    }

    Component {
        id: blockComponent
        MovieLibraryHeaderBlock {
            width: content.columnWidth
            controller: content.controller
        }
    }
    Component {
        id: footerComponent
        Item {
            width: content.columnWidth
            height: (content.controller.isLoadingNextPage ? footer.implicitHeight : 0) + 32
            MovieLoadingMoreFooter {
                id: footer
                anchors.horizontalCenter: parent.horizontalCenter
                visible: content.controller.isLoadingNextPage
            }
        }
    }
    Component {
        id: gridLayout
        GridView {
            id: gridView
            // While the column shows its top, a banner that comes (or goes)
            // above the header keeps it there.
            property real shownOrigin: 0
            onOriginYChanged: {
                if (Math.abs(contentY - shownOrigin) < 1)
                    contentY = originY
                shownOrigin = originY
            }
            objectName: "movieGrid"
            onContentYChanged: content.noteTopRow(gridView)
            clip: true
            cellWidth: content.columnWidth / content.columns
            cellHeight: content.tileWidth * 1.5 + 10 + 36 + 22
            cacheBuffer: cellHeight * 2
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: content.controller.tiles
            header: blockComponent
            footer: footerComponent
            delegate: MoviePosterTile {
                tileWidth: content.tileWidth
                onOpen: (index) => content.controller.openMovie(index)
                onShown: (index) => content.controller.entryShown(index)
            }
        }
    }
    Component {
        id: listLayout
        ListView {
            id: listView
            // While the column shows its top, a banner that comes (or goes)
            // above the header keeps it there.
            property real shownOrigin: 0
            onOriginYChanged: {
                if (Math.abs(contentY - shownOrigin) < 1)
                    contentY = originY
                shownOrigin = originY
            }
            objectName: "movieList"
            onContentYChanged: content.noteTopRow(listView)
            clip: true
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: content.controller.tiles
            header: blockComponent
            footer: footerComponent
            delegate: MovieCompactRow {
                onOpen: (index) => content.controller.openMovie(index)
                onShown: (index) => content.controller.entryShown(index)
            }
        }
    }
}
