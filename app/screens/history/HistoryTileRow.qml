import QtQuick
import ZumliTV.History

// One line of a history grid: `count` tiles from entry `first` of `rows`,
// centred in `contentWidth` like the whole grid would be, with `gapAfter`
// below.
Item {
    id: line

    property var rows // HistoryRowsModel
    property bool posters: true
    property int first: 0
    property int count: 0
    property int columns: 1
    property real cellWidth: 0
    property real columnSpacing: 0
    property real gapAfter: 0
    property real contentWidth: 0
    property bool turkish: false

    signal open(int entry)
    signal remove(int entry)

    height: tiles.height + gapAfter

    Row {
        id: tiles
        x: Math.max(0, (line.contentWidth - line.columns * line.cellWidth
                        - (line.columns - 1) * line.columnSpacing) / 2)
        spacing: line.columnSpacing
        Repeater {
            model: line.count
            delegate: line.posters ? posterTile : channelTile
        }
    }
    Component {
        id: posterTile
        HistoryPosterTile {
            required property int index
            width: line.cellWidth
            entry: line.rows.at(line.first + index)
            turkish: line.turkish
            onOpen: line.open(line.first + index)
            onRemove: line.remove(line.first + index)
        }
    }
    Component {
        id: channelTile
        HistoryChannelTile {
            required property int index
            width: line.cellWidth
            entry: line.rows.at(line.first + index)
            turkish: line.turkish
            onOpen: line.open(line.first + index)
            onRemove: line.remove(line.first + index)
        }
    }
}
