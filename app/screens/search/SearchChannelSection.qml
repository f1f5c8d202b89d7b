import QtQuick
import ZumliTV.Kit
import ZumliTV.Search

// A heading and the grid of the channels found.
Column {
    id: section

    required property MacSearchController controller
    property string title
    property var count: 0

    spacing: 14

    MacSearchSectionHeader {
        title: section.title
        count: section.count
    }
    AdaptiveGrid {
        id: grid
        objectName: "searchGrid_channels"
        width: section.width
        minimumColumn: 190
        maximumColumn: 270
        columnSpacing: 14
        rowSpacing: 16
        model: section.controller.channels
        delegate: SearchChannelCard {
            width: grid.cellWidth
            onClicked: section.controller.openChannel(index)
        }
    }
}
