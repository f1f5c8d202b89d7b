import QtQuick

// A 520-pt blurred disc: a radial fade of one colour to clear.
Rectangle {
    property color glowColor
    property real glowOpacity: 0.14

    width: 520
    height: 520
    radius: 260
    opacity: glowOpacity
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 0.5; color: glowColor }
        GradientStop { position: 1; color: "transparent" }
    }
}
