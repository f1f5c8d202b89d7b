import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series
import ZumliTV.Search

// A heading and the poster grid of the films or the series found, drawn
// with the libraries' own film and series cards.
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
        delegate: section.kind === "movies" ? movieCard : seriesCard
    }
    Component {
        id: movieCard
        MovieCardView {
            required property int index
            objectName: "searchMovieCard"
            width: grid.cellWidth
            movie: section.controller.movieAt(index)
            TapHandler { onTapped: section.controller.openMovie(index) }
        }
    }
    Component {
        id: seriesCard
        // The card opens the series page itself.
        SeriesCardView {
            required property int index
            objectName: "searchSeriesCard"
            width: grid.cellWidth
            series: section.controller.seriesAt(index)
            navigation: section.controller.navigation
            accent: "#FBBF24"
        }
    }
}
