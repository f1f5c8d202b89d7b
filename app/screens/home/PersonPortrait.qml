import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Metadata

// The round portrait of the person page; the initials on a gradient until
// a picture is there.
Item {
    id: portrait

    property real size: 210
    property url source
    property string initials

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        clip: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Colors.personPortraitDeep }
            GradientStop { position: 0.5; color: Colors.personAccent }
            GradientStop { position: 1; color: Colors.personGlowViolet }
        }
        Text {
            anchors.centerIn: parent
            text: portrait.initials
            font.pixelSize: portrait.size * 0.36
            font.weight: Font.Black
            color: "white"
        }
        CachedImage {
            id: picture
            anchors.fill: parent
            source: portrait.source
            fillMode: Image.PreserveAspectCrop
            placeholder: Component { Item {} }
            visible: ready
        }
    }
    // The picture's corners are covered with the page's base colour: the
    // square outside the circle, filled. The initials' disc is round by
    // itself, so without a picture nothing covers the glow behind it.
    Shape {
        anchors.fill: parent
        visible: picture.visible
        ShapePath {
            strokeWidth: -1
            fillColor: Colors.personBase
            fillRule: ShapePath.OddEvenFill
            startX: 0; startY: 0
            PathLine { x: portrait.size; y: 0 }
            PathLine { x: portrait.size; y: portrait.size }
            PathLine { x: 0; y: portrait.size }
            PathLine { x: 0; y: 0 }
            PathMove { x: portrait.size; y: portrait.size / 2 }
            PathAngleArc {
                centerX: portrait.size / 2; centerY: portrait.size / 2
                radiusX: portrait.size / 2; radiusY: portrait.size / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
}
