import QtQuick

// A soft shadow behind a rounded shape: rings of fading colour spread over
// `blur` points, moved by `offsetY`. Set it to the shape's geometry. The
// rings are plain rectangles (no repeater), as tiles of long lists carry one.
Item {
    id: shadow

    property color color: Qt.rgba(0, 0, 0, 0.5)
    property real blur: 16
    property real offsetY: 8
    property real radius: 12
    readonly property int rings: 6
    readonly property color ringColor: Qt.rgba(color.r, color.g, color.b, color.a / rings)

    // Drawn once into a texture of its own and shown as one picture: the
    // rings overlap six deep, and a page of tiles redrew them every frame.
    layer.enabled: width > 0 && height > 0
    layer.smooth: true
    layer.sourceRect: Qt.rect(-blur / 2, offsetY - blur / 2, width + blur, height + blur)

    component Ring: Rectangle {
        required property int ring
        readonly property real spread: shadow.blur * (ring + 1) / shadow.rings
        x: -spread / 2
        y: shadow.offsetY - spread / 2
        width: shadow.width + spread
        height: shadow.height + spread
        radius: shadow.radius + spread / 2
        color: shadow.ringColor
    }

    Ring { ring: 0 }
    Ring { ring: 1 }
    Ring { ring: 2 }
    Ring { ring: 3 }
    Ring { ring: 4 }
    Ring { ring: 5 }
}
