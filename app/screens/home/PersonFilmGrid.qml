import QtQuick
import ZumliTV.Home

// The person page's films: tiles in the page's columns, 14 apart, rows 22
// apart. The grid stands at its full height inside the page, which scrolls
// it: only the tiles of the rows the page shows (and a screen's height
// around them) are made, however long the filmography.
GridView {
    id: grid

    // The page that scrolls the grid, and the columns the page chose.
    property Flickable viewport
    property int columns: 1
    property real columnWidth: 140
    signal filmClicked(int index)

    // Where the grid starts in the viewport's content (see place()).
    property real topInContent: 0
    // The part of the grid the viewport shows, a screen's height added
    // on either side, in the grid's own coordinates.
    readonly property real madeFrom: viewport
        ? Math.max(0, Math.min(height, viewport.contentY - topInContent - viewport.height)) : 0
    readonly property real madeTo: viewport
        ? Math.max(0, Math.min(height, viewport.contentY - topInContent + 2 * viewport.height)) : height
    // A tile: 2:3 artwork, 10 below it the credit texts at their tallest.
    readonly property real tileHeight: columnWidth * 1.5 + 10 + measure.implicitHeight

    // Called by the page whenever what stands above the grid may have moved.
    function place() {
        if (viewport)
            topInContent = grid.mapToItem(viewport.contentItem, 0, 0).y
    }

    width: columns * cellWidth
    // The last row has no row below it.
    height: Math.max(0, contentHeight - 22)
    interactive: false
    // No current tile: the view would keep it made wherever the page is.
    currentIndex: -1
    cellWidth: columnWidth + 14
    cellHeight: tileHeight + 22
    cacheBuffer: 0
    // The view makes delegates for its area widened by these margins:
    // negative ones narrow it to the rows the page shows.
    displayMarginBeginning: -madeFrom
    displayMarginEnd: -(height - madeTo)
    Component.onCompleted: place()
    onYChanged: place()
    // Whatever grows or shrinks above the grid changes the page's height.
    Connections {
        target: grid.viewport
        function onContentHeightChanged() { grid.place() }
    }

    delegate: PersonFilmTile {
        objectName: "personFilm_" + index
        width: grid.columnWidth
        onClicked: grid.filmClicked(index)
    }

    PersonCreditTexts {
        id: measure
        opacity: 0
        enabled: false
        width: grid.columnWidth
        title: "Ag"
        year: "2000"
        roleLine: "Ag"
    }
}
