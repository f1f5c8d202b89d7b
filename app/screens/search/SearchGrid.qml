import QtQuick
import ZumliTV.Search

// A grid of cards in adaptive columns (at least `minimumColumn`, at most
// `maximumColumn` wide), centred in the width it is given.
Item {
    id: grid

    required property MacSearchController controller
    property alias model: repeater.model
    property alias delegate: repeater.delegate
    property real minimumColumn: 132
    property real maximumColumn: 178
    property real columnSpacing: 16
    property real rowSpacing: 22

    readonly property int columns: controller.gridColumns(width, minimumColumn, columnSpacing)
    readonly property real cellWidth: controller.gridColumnWidth(width, minimumColumn, maximumColumn,
                                                                          columnSpacing)

    implicitHeight: layout.implicitHeight

    Grid {
        id: layout
        anchors.horizontalCenter: parent.horizontalCenter
        columns: grid.columns
        columnSpacing: grid.columnSpacing
        rowSpacing: grid.rowSpacing
        Repeater { id: repeater }
    }
}
