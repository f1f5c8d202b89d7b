import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// The shaded artwork behind a detail page's header. Fills the frame it is
// given: the image (or the fallback art), a vertical and a horizontal shade,
// a faint sheen, fading out towards the bottom into `background`. Takes no
// clicks.
Item {
    id: backdrop

    property url url
    property string fallbackIcon: "film.fill"
    property color accent: "#22B8D4"
    property color background: "#05070B"
    readonly property bool imageReady: image.ready

    clip: true

    DetailFallbackArt {
        anchors.fill: parent
        visible: !image.ready
        accent: backdrop.accent
        icon: backdrop.fallbackIcon
        // The page's poster, title and buttons stand over the middle.
        iconInCorner: true
    }
    CachedImage {
        id: image
        objectName: "backdropImage"
        anchors.fill: parent
        source: backdrop.url
        fillMode: Image.PreserveAspectCrop
        placeholder: null
    }
    // The shades and the fade-out into the background, drawn as one layer.
    BackdropShade {
        anchors.fill: parent
        background: backdrop.background
    }
}
