import QtQuick

// One line of an adaptive grid laid out by AdaptiveGridRows: `count` cells
// from entry `first`, centred in `contentWidth` as the whole grid would be
// (a short last line starts at the first column), with `gapAfter` below.
// The delegate is made once per cell; its `index` is its place in the line,
// so its entry is `first + index`.
Item {
    id: line

    property int first: 0
    property int count: 0
    property int columns: 1
    property real cellWidth: 0
    property real columnSpacing: 0
    property real gapAfter: 0
    property real contentWidth: 0
    property alias delegate: cells.delegate

    height: tiles.height + gapAfter

    Row {
        id: tiles
        x: Math.max(0, (line.contentWidth - line.columns * line.cellWidth
                        - (line.columns - 1) * line.columnSpacing) / 2)
        spacing: line.columnSpacing
        Repeater {
            id: cells
            model: line.count
        }
    }
}
