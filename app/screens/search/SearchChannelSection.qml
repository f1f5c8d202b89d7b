import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Search

// A heading and the grid of the channels found, drawn with the channel
// card of the libraries.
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
        delegate: ChannelCardView {
            required property int index
            objectName: "searchChannelCard"
            width: grid.cellWidth
            channel: section.controller.channelAt(index)
            TapHandler { onTapped: section.controller.openChannel(index) }
        }
    }
}
