import QtQuick
import ZumliTV.Movies
import ZumliTV.Details

// What scrolls above the films: the featured banner (while there is a
// featured film) and the header.
Column {
    id: block

    property MovieLibraryController controller

    topPadding: 22
    bottomPadding: 24
    spacing: 24

    Loader {
        width: block.width
        active: block.controller.hasFeatured
        visible: active
        sourceComponent: MovieHeroView { controller: block.controller }
    }
    MovieLibraryHeader {
        width: block.width
        controller: block.controller
    }
}
