import QtQuick
import ZumliTV.Kit

// A number animation that moves like a spring of the design:
// Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.88 } }
NumberAnimation {
    property real response: 0.55
    property real dampingFraction: 0.825

    duration: Motion.springDuration(response, dampingFraction)
    easing.type: Motion.springEasing(dampingFraction)
    easing.overshoot: Motion.springBackAmount(dampingFraction)
}
