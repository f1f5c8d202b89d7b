import QtQuick
import ZumliTV.Kit

// A full-area backdrop: an opaque base, a diagonal tint from the top-left to
// the bottom-right corner and a faint square grid anchored at the top-left.
// ListsBackground and the other screens' backdrops are this with their
// colours; the grid keeps at least a 1 x 1 frame.
//
// Over an opaque base the tint is drawn as one opaque quad whose colours are
// the tint already laid over the base: every frame redraws the backdrop, and
// a translucent full-area gradient over a full-area base costs a software
// renderer two full passes of blending; an opaque quad costs one plain pass
// (and nothing where opaque content covers it).
Item {
    id: backdrop

    property color baseColor: "#05070B"
    // Three evenly spaced stops of the diagonal tint.
    property list<color> tint: ["transparent", "transparent", "transparent"]
    property real gridStep: 58
    property color gridColor: Qt.rgba(1, 1, 1, 0.032)
    // On a rounded panel: the grid's lines end on its round corners.
    property real cornerRadius: 0

    readonly property bool opaqueBase: baseColor.a >= 1
    readonly property real diagonal: Math.sqrt(width * width + height * height)

    function stop(index) {
        return opaqueBase ? Qt.tint(baseColor, tint[index]) : tint[index]
    }

    // The wash overflows the backdrop at its corners.
    clip: true

    Rectangle {
        anchors.fill: parent
        visible: !backdrop.opaqueBase
        color: backdrop.baseColor
    }

    // The diagonal gradient: a rectangle turned so that its long side runs
    // from the top-left corner to the bottom-right one; the backdrop is
    // inscribed in it (one point added on every side so that no edge pixel is
    // left out).
    Rectangle {
        objectName: "wash"
        antialiasing: false
        width: backdrop.diagonal > 0 ? 2 * backdrop.width * backdrop.height / backdrop.diagonal + 2 : 0
        height: backdrop.diagonal > 0 ? backdrop.diagonal + 2 : 0
        x: (backdrop.width - width) / 2
        y: (backdrop.height - height) / 2
        rotation: -Math.atan2(backdrop.width, backdrop.height) * 180 / Math.PI
        gradient: Gradient {
            GradientStop { position: 0.0; color: backdrop.stop(0) }
            GradientStop { position: 0.5; color: backdrop.stop(1) }
            GradientStop { position: 1.0; color: backdrop.stop(2) }
        }
    }

    GridLinesItem {
        objectName: "grid"
        anchors.centerIn: parent
        width: Math.max(backdrop.width, 1)
        height: Math.max(backdrop.height, 1)
        step: backdrop.gridStep
        color: backdrop.gridColor
        cornerRadius: backdrop.cornerRadius
    }
}
