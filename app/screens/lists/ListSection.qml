import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// One section of the shown list: its title with the count, then its tiles in
// an adaptive grid (in the order the items were added), or its empty state.
// Its width is given, never taken from a layout, so its columns follow that
// width alone. Only a window's worth of tiles is made, once, across frames;
// as the page scrolls they are handed other entries (ListGridSlots).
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
    // A tile with an `entry` property (a map of MacListSectionModel.entry).
    property Component delegate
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
    readonly property real cellWidth: tileWidth + columnSpacing
    readonly property real cellHeight: tileHeight + rowSpacing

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

    // The tiles, centred as a full line of columns would be when the columns
    // reach their widest.
    Item {
        id: grid
        objectName: "listSectionGrid"
        readonly property real cellWidth: section.cellWidth
        readonly property real cellHeight: section.cellHeight
        readonly property real inset: Math.max(0, (width - section.columns * section.tileWidth
                                                   - (section.columns - 1) * section.columnSpacing) / 2)
        // The page's window, from the grid's top.
        readonly property real viewTop: section.flickable.contentY - section.topInPage - y
        readonly property int slots: ListGridSlots.slotCount(section.columns, section.flickable.height,
                                                             section.cellHeight)
        readonly property int windowStart: ListGridSlots.windowStart(viewTop, section.flickable.height,
                                                                     section.cellHeight, section.columns,
                                                                     section.model.count)

        visible: section.model.count > 0
        width: section.width
        height: ListGridSlots.gridHeight(section.model.count, section.columns, section.tileHeight,
                                         section.rowSpacing)

        Repeater {
            // Kept while the section is empty, so another list with entries
            // of this kind finds its tiles made.
            model: grid.slots
            // A slot: its tile is made off the frame, then only handed entries.
            delegate: Loader {
                id: slot
                required property int index
                readonly property int entryIndex: ListGridSlots.entryOfSlot(index, grid.slots, grid.windowStart,
                                                                            section.model.count)
                readonly property var entry: {
                    section.model.revision // the entries changed
                    return entryIndex < 0 ? null : section.model.entry(entryIndex)
                }

                visible: entryIndex >= 0
                x: grid.inset + (entryIndex % section.columns) * section.cellWidth
                y: Math.floor(entryIndex / section.columns) * section.cellHeight
                width: section.tileWidth
                asynchronous: true
                sourceComponent: section.delegate
                onLoaded: item.entry = Qt.binding(() => slot.entry)
            }
        }
    }
}
