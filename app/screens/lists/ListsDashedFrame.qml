import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// A dashed rounded outline drawn just inside an item's edge.
Shape {
    id: frame
    property real radius: 13
    property real dash: 5
    property real gap: 6
    property real lineWidth: 1
    property color color: Colors.listsHairline

    ShapePath {
        strokeColor: frame.color
        strokeWidth: frame.lineWidth
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        dashPattern: [frame.dash / frame.lineWidth, frame.gap / frame.lineWidth]
        startX: frame.radius; startY: frame.lineWidth / 2
        PathLine { x: frame.width - frame.radius; y: frame.lineWidth / 2 }
        PathArc { x: frame.width - frame.lineWidth / 2; y: frame.radius; radiusX: frame.radius - frame.lineWidth / 2; radiusY: radiusX }
        PathLine { x: frame.width - frame.lineWidth / 2; y: frame.height - frame.radius }
        PathArc { x: frame.width - frame.radius; y: frame.height - frame.lineWidth / 2; radiusX: frame.radius - frame.lineWidth / 2; radiusY: radiusX }
        PathLine { x: frame.radius; y: frame.height - frame.lineWidth / 2 }
        PathArc { x: frame.lineWidth / 2; y: frame.height - frame.radius; radiusX: frame.radius - frame.lineWidth / 2; radiusY: radiusX }
        PathLine { x: frame.lineWidth / 2; y: frame.radius }
        PathArc { x: frame.radius; y: frame.lineWidth / 2; radiusX: frame.radius - frame.lineWidth / 2; radiusY: radiusX }
    }
}
