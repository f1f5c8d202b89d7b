import QtQuick
import ZumliTV.Kit
import ZumliTV.Search

// A heading and the poster grid of the films or the series found.
Column {
    id: section

    required property MacSearchController controller
    property string kind: "movies" // or "series"
    property string title
    property var count: 0

    spacing: 14

    MacSearchSectionHeader {
        title: section.title
        count: section.count
    }
    AdaptiveGrid {
        id: grid
        objectName: "searchGrid_" + section.kind
        width: section.width
        model: section.kind === "movies" ? section.controller.movies : section.controller.series
        delegate: SearchPosterCard {
            width: grid.cellWidth
            onClicked: section.kind === "movies" ? section.controller.openMovie(index)
                                                 : section.controller.openSeries(index)
        }
    }
}
