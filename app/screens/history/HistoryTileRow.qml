import QtQuick
import ZumliTV.Kit
import ZumliTV.History

// One line of a history grid: posters or channel cards of `rows` (a
// HistoryRowsModel), from entry `first` on.
AdaptiveGridLine {
    id: line

    property var rows // HistoryRowsModel
    property bool posters: true
    property bool turkish: false

    signal open(int entry)
    signal remove(int entry)

    delegate: line.posters ? posterTile : channelTile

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
