import QtQuick
import ZumliTV.Details

// Lies over a detail page's backdrop (and its size). Where the backdrop
// fades into the page's base colour, the page's wash and grid fade in over
// it as well, in thin bands whose opacity follows the fade, so the backdrop
// ends in the page's own background instead of a seam across the page.
// `pageBackground` makes the page's background (a GridBackdrop); each band
// shows it with a transparent base.
Item {
    id: blend

    property Component pageBackground
    // The page's background rectangle, in this item's coordinates.
    property real pageX: 0
    property real pageY: 0
    property real pageWidth: width
    property real pageHeight: height
    property int bands: 16

    Repeater {
        model: blend.bands
        Item {
            required property int index
            readonly property int bandStart: BackdropFade.bandTop(blend.height, index, blend.bands)
            readonly property int bandEnd: BackdropFade.bandTop(blend.height, index + 1, blend.bands)

            objectName: "backdropBand"
            y: bandStart
            width: blend.width
            height: bandEnd - bandStart
            clip: true
            opacity: BackdropFade.opacityAt((bandStart + bandEnd) / 2 / blend.height)

            Loader {
                x: blend.pageX
                y: blend.pageY - parent.y
                width: blend.pageWidth
                height: blend.pageHeight
                sourceComponent: blend.pageBackground
                onLoaded: item.baseColor = "transparent"
            }
        }
    }
}
