import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// The current season's episode cards in adaptive columns (at least 220
// wide). Cards are built only while they are within a screen of the part of
// `flickable` in view, so a season of hundreds of episodes costs a few
// cards; without a flickable every card is built. `play(index)` reports a
// clicked card.
Item {
    id: grid

    property var model
    property Flickable flickable
    property real minimumColumn: 220
    property real spacing: 14
    signal play(int index)

    readonly property int columns: AdaptiveColumns.count(width, minimumColumn, spacing)
    readonly property real cellWidth: AdaptiveColumns.width(width, minimumColumn, 100000, spacing)
    readonly property real cellHeight: cellWidth / 1.6 + 83
    readonly property int rows: Math.ceil(repeater.count / columns)
    // The part of the page in view, in the grid's coordinates.
    readonly property real viewTop: {
        if (!flickable)
            return 0
        flickable.contentY; flickable.contentHeight; flickable.height; grid.y // re-read on these
        return flickable.contentItem.mapToItem(grid, 0, flickable.contentY).y
    }
    readonly property real viewHeight: flickable ? flickable.height : 0

    implicitHeight: rows > 0 ? rows * cellHeight + (rows - 1) * spacing : 0

    Repeater {
        id: repeater
        model: grid.model
        delegate: Item {
            id: slot
            required property int index
            required property string title
            required property string label
            required property string badge
            required property string imageUrl
            required property real progress

            objectName: "episodeCard_" + index
            x: (index % grid.columns) * (grid.cellWidth + grid.spacing)
            y: Math.floor(index / grid.columns) * (grid.cellHeight + grid.spacing)
            width: grid.cellWidth
            height: grid.cellHeight

            Loader {
                anchors.fill: parent
                active: !grid.flickable || (slot.y + slot.height >= grid.viewTop - grid.viewHeight
                                            && slot.y <= grid.viewTop + 2 * grid.viewHeight)
                sourceComponent: MacSeriesEpisodeCard {
                    title: slot.title
                    label: slot.label
                    badge: slot.badge
                    imageUrl: slot.imageUrl
                    progress: slot.progress
                    onClicked: grid.play(slot.index)
                }
            }
        }
    }
}
