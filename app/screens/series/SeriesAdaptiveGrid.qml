import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// Items in adaptive columns of at least `minimumColumn`, sharing the whole
// width; a row that is not full starts at the leading edge, as the columns
// span the width whatever the number of items. Delegates read the column
// width from `cellWidth`.
Item {
    id: grid

    property alias model: repeater.model
    property alias delegate: repeater.delegate
    property real minimumColumn: 150
    property real columnSpacing: 12
    property real rowSpacing: 12

    readonly property int columns: AdaptiveColumns.count(width, minimumColumn, columnSpacing)
    readonly property real cellWidth: AdaptiveColumns.width(width, minimumColumn, 100000, columnSpacing)

    implicitHeight: layout.implicitHeight

    Grid {
        id: layout
        columns: grid.columns
        columnSpacing: grid.columnSpacing
        rowSpacing: grid.rowSpacing
        Repeater { id: repeater }
    }
}
