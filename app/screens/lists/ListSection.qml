import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// One section of the shown list: its title with the count, then its tiles in
// an adaptive grid (in the order the items were added), or its empty state.
// Only the tiles inside the scrolling page's window are made. Its width is
// given, never taken from a layout, so its columns follow that width alone.
Column {
    id: section

    required property Flickable flickable
    // Where the section starts in the page's content.
    required property real topInPage
    required property MacListSectionModel model
    property color accent
    property string symbol
    property string title
    property string emptyTitle
    property string emptyMessage
    property alias delegate: grid.delegate
    property real minimumCell: 132
    property real maximumCell: 178
    property real columnSpacing: 16
    property real rowSpacing: 22
    // Height over width of a poster; 0 for tiles of a fixed height.
    property real cellAspect: 1.5
    property real fixedCellHeight: 0

    readonly property int columns: AdaptiveColumns.count(width, minimumCell, columnSpacing)
    readonly property real tileWidth: AdaptiveColumns.width(width, minimumCell, maximumCell, columnSpacing)
    readonly property real tileHeight: cellAspect > 0 ? tileWidth * cellAspect + 52 : fixedCellHeight

    spacing: 16

    RowLayout {
        spacing: 10
        ListsIconTile {
            implicitWidth: 30
            implicitHeight: 30
            radius: 8
            tint: 0.12
            accent: section.accent
            symbol: section.symbol
            symbolSize: 13
        }
        Text {
            text: section.title
            font.pixelSize: 23
            font.weight: Font.Black
            color: Colors.listsTextPrimary
        }
        Text {
            text: "· " + section.model.count
            font.pixelSize: 12
            font.weight: Font.Bold
            font.family: "monospace"
            color: Colors.listsTextTertiary
        }
    }

    ListSectionEmptyState {
        visible: section.model.count === 0
        width: section.width
        symbol: section.symbol
        title: section.emptyTitle
        message: section.emptyMessage
        accent: section.accent
    }

    // The grid's cells hold a tile and the spacing after it, so it is one
    // spacing wider than the section, and centred as a full line of columns
    // would be when the columns reach their widest.
    Item {
        id: gridBox
        visible: section.model.count > 0
        width: section.width
        height: grid.height

        GridView {
            id: grid
            objectName: "listSectionGrid"
            x: Math.max(0, (section.width - section.columns * section.tileWidth
                            - (section.columns - 1) * section.columnSpacing) / 2)
            // A point of slack, so the grid's own count of columns never
            // falls one short of the section's through rounding.
            width: section.columns * cellWidth + 1
            height: Math.ceil(count / section.columns) * cellHeight
            interactive: false
            model: section.model
            cellWidth: section.tileWidth + section.columnSpacing
            cellHeight: section.tileHeight + section.rowSpacing
            // The page scrolls, not the grid. The tiles inside the page's
            // window are made at once; those up to a screen above and below
            // it are made ahead, a few at a time between frames, and tiles
            // that leave are handed the next entries instead of being made
            // anew. So a long list costs no more per frame than a short one.
            reuseItems: true
            cacheBuffer: Math.max(1, section.flickable.height)
            readonly property real topInPage: section.topInPage + gridBox.y
            displayMarginBeginning: -Math.max(0, section.flickable.contentY - topInPage)
            displayMarginEnd: -Math.max(0, topInPage + height - (section.flickable.contentY + section.flickable.height))
        }
    }
}
