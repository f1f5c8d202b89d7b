import QtQuick
import ZumliTV.Kit

// The accent glow under the search bar while text is typed: the soft shadow
// of the bar's rounded shape, moved down by `offsetY`. The bar is
// translucent, so the shadow is cut away where the bar lies and only the
// soft halo around it shows. The halo is a picture drawn off the main thread
// (ShadowImages). Place it first among the bar's children.
Item {
    id: glow

    property color color: "black"
    property real strength: 0.18
    property real blur: 30
    property real offsetY: 18
    property real cornerRadius: 16

    anchors.fill: parent

    Image {
        objectName: "searchBarGlowPicture"
        // The rings fade out over twice the blur: as far as a blur of this
        // strength reaches.
        x: -glow.blur
        y: glow.offsetY - glow.blur
        asynchronous: true
        source: glow.visible
            ? ShadowImages.haloUrl(glow.width, glow.height, glow.cornerRadius, 2 * glow.blur,
                  Qt.rgba(glow.color.r, glow.color.g, glow.color.b, glow.strength), glow.offsetY)
            : ""
    }
}
