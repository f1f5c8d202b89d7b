import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// The artwork shown while a backdrop or poster has no image: a diagonal
// gradient, optionally a glow from the top-right corner, and the symbol.
Item {
    id: art

    property color fromColor: "#10262D"
    property color toColor: "black"
    property bool glow: true
    property color accent: "#22B8D4"
    property real glowRadius: 560
    property string icon: "film.fill"
    property real iconSize: 96
    property color iconColor: Qt.rgba(1, 1, 1, 0.11)

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: art.width; y2: art.height
                GradientStop { position: 0; color: art.fromColor }
                GradientStop { position: 1; color: art.toColor }
            }
            startX: 0; startY: 0
            PathLine { x: art.width; y: 0 }
            PathLine { x: art.width; y: art.height }
            PathLine { x: 0; y: art.height }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: art.width; centerY: 0
                centerRadius: art.glowRadius
                focalX: art.width; focalY: 0
                focalRadius: 20
                GradientStop { position: 0; color: art.glow ? Qt.rgba(art.accent.r, art.accent.g, art.accent.b, 0.24) : "transparent" }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0; startY: 0
            PathLine { x: art.width; y: 0 }
            PathLine { x: art.width; y: art.height }
            PathLine { x: 0; y: art.height }
            PathLine { x: 0; y: 0 }
        }
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: art.icon
        size: art.iconSize
        font.weight: Font.Bold
        color: art.iconColor
    }
}
