import QtQuick
import ZumliTV.Kit

// A soft shadow behind a rounded shape: rings of fading colour spread over
// `blur` points, moved by `offsetY`. Set it to the shape's geometry. The
// rings are one picture shared by every shadow of the same shape and colour
// (a page of tiles draws all its shadows from one texture, in one batch).
Item {
    id: shadow

    property color color: Qt.rgba(0, 0, 0, 0.5)
    property real blur: 16
    property real offsetY: 8
    property real radius: 12

    Image {
        objectName: "listsShadowPicture"
        x: -shadow.blur / 2
        y: shadow.offsetY - shadow.blur / 2
        source: ShadowImages.url(shadow.width, shadow.height, shadow.radius, shadow.blur, shadow.color)
    }
}
