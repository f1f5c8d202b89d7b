import QtQuick
import QtQuick.Shapes

// Paints `color` outside a rounded rectangle of the item's size, so that
// artwork beneath shows with rounded corners (or as a circle) over a known
// background.
Shape {
    id: mask

    property color color: "#05070B"
    property real radius: 10
    readonly property real r: Math.min(radius, width / 2, height / 2)

    ShapePath {
        fillColor: mask.color
        strokeWidth: -1
        fillRule: ShapePath.OddEvenFill
        // The outer rectangle, slightly larger so no hairline shows.
        startX: -1; startY: -1
        PathLine { x: mask.width + 1; y: -1 }
        PathLine { x: mask.width + 1; y: mask.height + 1 }
        PathLine { x: -1; y: mask.height + 1 }
        PathLine { x: -1; y: -1 }
        // The rounded shape that stays clear.
        PathMove { x: mask.r; y: 0 }
        PathLine { x: mask.width - mask.r; y: 0 }
        PathArc { x: mask.width; y: mask.r; radiusX: mask.r; radiusY: mask.r }
        PathLine { x: mask.width; y: mask.height - mask.r }
        PathArc { x: mask.width - mask.r; y: mask.height; radiusX: mask.r; radiusY: mask.r }
        PathLine { x: mask.r; y: mask.height }
        PathArc { x: 0; y: mask.height - mask.r; radiusX: mask.r; radiusY: mask.r }
        PathLine { x: 0; y: mask.r }
        PathArc { x: mask.r; y: 0; radiusX: mask.r; radiusY: mask.r }
    }
}
