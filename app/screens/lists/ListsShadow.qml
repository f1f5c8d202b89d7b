import QtQuick

// A soft shadow behind a rounded shape: rings of fading colour spread over
// `blur` points, moved by `offsetY`. Set it to the shape's geometry.
Item {
    id: shadow

    property color color: Qt.rgba(0, 0, 0, 0.5)
    property real blur: 16
    property real offsetY: 8
    property real radius: 12
    readonly property int rings: 6

    Repeater {
        model: shadow.rings
        Rectangle {
            readonly property real spread: shadow.blur * (index + 1) / shadow.rings
            x: -spread / 2
            y: shadow.offsetY - spread / 2
            width: shadow.width + spread
            height: shadow.height + spread
            radius: shadow.radius + spread / 2
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b,
                           shadow.color.a / shadow.rings)
        }
    }
}
