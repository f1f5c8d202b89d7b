import QtQuick
import ZumliTV.Lists

// The add-to-list sheet, made the first time it opens: a page or banner that
// offers it does not pay for the sheet, its controller and its list rows when
// it appears. Opened with the sheet's own calls, e.g.
//     sheet.openForMovie(movie.streamId, movie.name)
Loader {
    id: loader

    active: false
    sourceComponent: Component {
        Item {
            readonly property alias sheet: sheet
            MacAddToListSheet { id: sheet }
        }
    }

    function openForMovie(streamId, title) {
        active = true
        item.sheet.openForMovie(streamId, title)
    }
    function openForSeries(streamId, title) {
        active = true
        item.sheet.openForSeries(streamId, title)
    }
    function openForChannel(channelId, title) {
        active = true
        item.sheet.openForChannel(channelId, title)
    }
}
