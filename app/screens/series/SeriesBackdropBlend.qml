import QtQuick
import ZumliTV.Details
import ZumliTV.Series

// Lies over the series page's backdrop (and its size). Where the backdrop
// fades into the page's base colour, the page's wash and grid fade in over
// it as well, in thin bands whose opacity follows the fade, so the backdrop
// ends in the page's own background instead of a seam across the page.
Item {
    id: blend

    // The page's background rectangle, in this item's coordinates.
    property real pageX: 0
    property real pageY: 0
    property real pageWidth: width
    property real pageHeight: height
    property int bands: 16

    objectName: "seriesBackdropBlend"

    Repeater {
        model: blend.bands
        Item {
            required property int index
            readonly property int bandStart: BackdropFade.bandTop(blend.height, index, blend.bands)
            readonly property int bandEnd: BackdropFade.bandTop(blend.height, index + 1, blend.bands)

            objectName: "seriesBackdropBand"
            y: bandStart
            width: blend.width
            height: bandEnd - bandStart
            clip: true
            opacity: BackdropFade.opacityAt((bandStart + bandEnd) / 2 / blend.height)

            SeriesDetailBackground {
                baseColor: "transparent"
                x: blend.pageX
                y: blend.pageY - parent.y
                width: blend.pageWidth
                height: blend.pageHeight
            }
        }
    }
}
