import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// A full-area backdrop: an opaque base, a diagonal tint from the top-left to
// the bottom-right corner and a faint square grid anchored at the top-left.
// ListsBackground and the other screens' backdrops are this with their
// colours; the grid keeps at least a 1 x 1 frame.
Item {
    id: backdrop

    property color baseColor: "#05070B"
    // Three evenly spaced stops of the diagonal tint.
    property list<color> tint: ["transparent", "transparent", "transparent"]
    property real gridStep: 58
    property color gridColor: Qt.rgba(1, 1, 1, 0.032)

    Rectangle {
        anchors.fill: parent
        color: backdrop.baseColor
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: backdrop.width; y2: backdrop.height
                GradientStop { position: 0.0; color: backdrop.tint[0] }
                GradientStop { position: 0.5; color: backdrop.tint[1] }
                GradientStop { position: 1.0; color: backdrop.tint[2] }
            }
            startX: 0; startY: 0
            PathLine { x: backdrop.width; y: 0 }
            PathLine { x: backdrop.width; y: backdrop.height }
            PathLine { x: 0; y: backdrop.height }
            PathLine { x: 0; y: 0 }
        }
    }

    GridLinesItem {
        objectName: "grid"
        anchors.centerIn: parent
        width: Math.max(backdrop.width, 1)
        height: Math.max(backdrop.height, 1)
        step: backdrop.gridStep
        color: backdrop.gridColor
    }
}
