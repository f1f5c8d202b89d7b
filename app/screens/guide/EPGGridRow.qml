import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// One line of the guide grid: the channel cell, and beside it the part of
// the row's timeline that the horizontal scroll shows. Tells the controller
// when it comes on screen and when it leaves (or is reused for another
// channel), so that only rows on screen load programmes.
Item {
    id: line

    required property EPGScreenController controller
    required property string channelId
    required property string number
    required property string name
    required property string logo
    required property string initials
    required property string categoryName
    required property var cells
    required property int currentHour
    required property bool loadingRow
    required property bool errorRow
    property real scrollX: 0
    property real timelineWidth: 0

    width: controller.channelColumnWidth + timelineWidth
    height: controller.rowHeight

    Component.onCompleted: controller.rowShown(channelId)
    Component.onDestruction: controller.rowHidden(channelId)
    ListView.onPooled: controller.rowHidden(channelId)
    ListView.onReused: controller.rowShown(channelId)

    EPGChannelInfoRow {
        width: line.controller.channelColumnWidth
        height: line.height
        number: line.number
        name: line.name
        logo: line.logo
        initials: line.initials
        categoryName: line.categoryName
        onTapped: line.controller.openChannel(line.channelId)
    }

    Item {
        x: line.controller.channelColumnWidth
        width: line.timelineWidth
        height: line.height
        clip: true

        EPGProgramTimelineRow {
            objectName: "programmeRow"
            x: -line.scrollX
            width: 24 * hourWidth
            height: parent.height
            hourWidth: line.controller.hourWidth
            viewX: line.scrollX
            viewWidth: line.timelineWidth
            cells: line.cells
            currentHour: line.currentHour
            loadingRow: line.loadingRow
            errorRow: line.errorRow
            accentColor: EPGPalette.accent
            surfaceColor: EPGPalette.rowSurface
            hairlineColor: EPGPalette.hairline
            timeColor: EPGPalette.textSecondary
            onProgramTapped: hour => line.controller.selectProgram(line.channelId, hour)
        }
    }
}
