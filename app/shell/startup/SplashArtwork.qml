import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// The splash's glow, logo and subtitle, moved and faded by the splash's
// animations. Loaded by its address once the splash's first frame is on
// screen, so that the shape and image modules it uses are not loaded
// before that frame.
Item {
    required property SplashScreenView splash

    Item {
        id: logoArea
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: subtitleText.top }

        Shape {
            id: glow
            width: 320
            height: 320
            anchors.centerIn: parent
            scale: splash.glowScale
            opacity: splash.glowOpacity
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: 160; centerY: 160; centerRadius: 160
                    focalX: 160; focalY: 160; focalRadius: 40
                    GradientStop { position: 0.0; color: Qt.rgba(splash.accent.r, splash.accent.g, splash.accent.b, 0.18) }
                    GradientStop { position: 0.5; color: Qt.rgba(splash.accent.r, splash.accent.g, splash.accent.b, 0.06) }
                    GradientStop { position: 1.0; color: "transparent" }
                }
                PathAngleArc { centerX: 160; centerY: 160; radiusX: 160; radiusY: 160; startAngle: 0; sweepAngle: 360 }
            }
        }

        ZumliLogo {
            width: 260
            height: 260
            anchors.centerIn: parent
            scale: splash.logoScale
            opacity: splash.logoOpacity
        }
    }

    Text {
        id: subtitleText
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 50 }
        transform: Translate { y: splash.textOffset }
        text: splash.subtitle
        color: Qt.rgba(1, 1, 1, 0.3)
        opacity: splash.textOpacity
        font.pixelSize: 13
        font.weight: Font.Medium
    }
}
