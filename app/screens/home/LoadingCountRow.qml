import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// The loading card's counts: one item per kind whose count is above zero
// (channels, films, series, in that order), 24 apart and centred in the
// row. An item that comes grows from its centre while it fades in, one that
// goes shrinks and fades out, and the others spring to their new places.
//
// Each item carries its own motion (scale, opacity and place follow
// `shown` and the slot through Behaviors), so a count that arrives while
// another item is still coming retargets the motions instead of cutting
// them short: every item always ends shown, whole and in its slot.
Item {
    id: row

    property int channelCount
    property int movieCount
    property int seriesCount

    readonly property real spacing: 24
    readonly property var items: [channels, movies, series]
    // The width of the shown items and the gaps between them.
    readonly property real contentWidth: {
        let width = -spacing
        for (const item of items)
            width += item.shown ? item.width + spacing : 0
        return Math.max(0, width)
    }

    // Where the item at `index` starts, from the centre of the row: past
    // the shown items before it.
    function offsetOf(index) {
        let x = -contentWidth / 2
        for (let i = 0; i < index; ++i)
            x += items[i].shown ? items[i].width + spacing : 0
        return x
    }

    implicitWidth: contentWidth
    implicitHeight: Math.max(channels.implicitHeight, movies.implicitHeight, series.implicitHeight)

    component Slot: LoadingStatItem {
        id: slot
        required property int index
        readonly property bool shown: count > 0

        // The row's centre moves its items at once (the card widens with a
        // longer message); their places about it move with the spring.
        property real offset: row.offsetOf(index)
        x: row.width / 2 + offset
        scale: shown ? 1 : 0.00001
        opacity: shown ? 1 : 0
        visible: opacity > 0
        // A newly shown item starts in its slot; only a shown one moves.
        Behavior on offset {
            enabled: slot.visible
            SpringMotion { response: 0.5; dampingFraction: 0.7 }
        }
        Behavior on scale { SpringMotion { response: 0.5; dampingFraction: 0.7 } }
        Behavior on opacity { NumberAnimation { duration: Motion.springDuration(0.5, 0.7) } }
    }

    Slot { id: channels; objectName: "loadingChannels"; index: 0; icon: "tv"; count: row.channelCount; label: Texts.channels }
    Slot { id: movies; objectName: "loadingMovies"; index: 1; icon: "film"; count: row.movieCount; label: Texts.movies }
    Slot { id: series; objectName: "loadingSeries"; index: 2; icon: "play.rectangle.on.rectangle"; count: row.seriesCount; label: Texts.series }
}
