import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// What the player area shows without a picture: a dark gradient with an
// accent glow, the faint logo, the channel's name and category.
Item {
    id: placeholder

    property string name
    // Shown as given (already in upper case).
    property string categoryText
    property string logo

    clip: true
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: "#0B1118" }
            GradientStop { position: 1; color: "black" }
        }
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: 0; centerY: 0; centerRadius: 420
                focalX: 0; focalY: 0; focalRadius: 20
                GradientStop { position: 0; color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.22) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0; startY: 0
            PathLine { x: placeholder.width; y: 0 }
            PathLine { x: placeholder.width; y: placeholder.height }
            PathLine { x: 0; y: placeholder.height }
            PathLine { x: 0; y: 0 }
        }
    }
    CachedImage {
        anchors.fill: parent
        anchors.margins: 42
        visible: placeholder.logo !== ""
        source: placeholder.logo
        fillMode: Image.PreserveAspectFit
        opacity: 0.16
        placeholder: Component { Item {} }
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 56
        spacing: 10
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: placeholder.name
            font.pixelSize: 54
            font.weight: Font.Black
            color: "white"
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 19
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: placeholder.categoryText
            font.family: "monospace"
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 1
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }
}
