import QtQuick
import ZumliTV.Kit

// Cards in adaptive columns (at least `minimumColumn`, at most
// `maximumColumn` wide), centred in the width the grid is given. Delegates
// read the column width from `cellWidth`.
Item {
    id: grid

    property alias model: repeater.model
    property alias delegate: repeater.delegate
    property real minimumColumn: 132
    property real maximumColumn: 178
    property real columnSpacing: 16
    property real rowSpacing: 22

    readonly property int columns: AdaptiveColumns.count(width, minimumColumn, columnSpacing)
    readonly property real cellWidth: AdaptiveColumns.width(width, minimumColumn, maximumColumn, columnSpacing)

    implicitHeight: layout.implicitHeight

    // Centred as a full line of columns would be, so a short last line (or
    // a grid of fewer cards than columns) starts at the first column.
    Grid {
        id: layout
        x: Math.max(0, (grid.width - grid.columns * grid.cellWidth - (grid.columns - 1) * grid.columnSpacing) / 2)
        columns: grid.columns
        columnSpacing: grid.columnSpacing
        rowSpacing: grid.rowSpacing
        Repeater { id: repeater }
    }
}
