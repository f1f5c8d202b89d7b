import QtQuick
import QtQuick.Shapes

// A soft glow: a 520-pt disc blurred by about 160 pt, drawn as a radial
// fade of one colour to clear. Place it by its centre.
Shape {
    id: glow

    property color glowColor
    property real glowOpacity: 0.14
    readonly property real reach: 420

    width: 2 * reach
    height: 2 * reach
    opacity: glowOpacity

    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: glow.reach; centerY: glow.reach; centerRadius: glow.reach
            focalX: glow.reach; focalY: glow.reach
            GradientStop { position: 0.0; color: glow.glowColor }
            GradientStop { position: 0.45; color: Qt.rgba(glow.glowColor.r, glow.glowColor.g, glow.glowColor.b, 0.7) }
            GradientStop { position: 1.0; color: "transparent" }
        }
        startX: 0; startY: 0
        PathLine { x: glow.width; y: 0 }
        PathLine { x: glow.width; y: glow.height }
        PathLine { x: 0; y: glow.height }
        PathLine { x: 0; y: 0 }
    }
}
