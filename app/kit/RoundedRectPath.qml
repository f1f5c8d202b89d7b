import QtQuick
import QtQuick.Shapes

// The outline of a rounded rectangle for a Shape, so a gradient fill (a
// diagonal one, a radial glow) comes out with the same corners as the
// rectangle it fills:
//     Shape { RoundedRectPath { width: w; height: h; radius: 16; fillGradient: … } }
ShapePath {
    id: path

    property real width
    property real height
    property real radius: 0
    readonly property real r: Math.max(0, Math.min(radius, width / 2, height / 2))

    strokeWidth: -1
    startX: r; startY: 0
    PathLine { x: path.width - path.r; y: 0 }
    PathArc { x: path.width; y: path.r; radiusX: path.r; radiusY: path.r }
    PathLine { x: path.width; y: path.height - path.r }
    PathArc { x: path.width - path.r; y: path.height; radiusX: path.r; radiusY: path.r }
    PathLine { x: path.r; y: path.height }
    PathArc { x: 0; y: path.height - path.r; radiusX: path.r; radiusY: path.r }
    PathLine { x: 0; y: path.r }
    PathArc { x: path.r; y: 0; radiusX: path.r; radiusY: path.r }
}
