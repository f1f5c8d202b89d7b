import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// A thin track filled up to the knob with `tint` (the accent unless a
// screen tints it: amber in the episode player, white in the mini-player).
T.Slider {
    id: control

    property color tint: Colors.accent500

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)

    padding: 2

    handle: Rectangle {
        x: control.leftPadding + (control.horizontal ? control.visualPosition * (control.availableWidth - width)
                                                     : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2
                                                    : control.visualPosition * (control.availableHeight - height))
        implicitWidth: 14
        implicitHeight: 14
        radius: width / 2
        color: control.pressed ? Qt.darker("white", 1.08) : "white"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.18)
    }

    background: Rectangle {
        x: control.leftPadding + (control.horizontal ? 0 : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2 : 0)
        implicitWidth: control.horizontal ? 120 : 4
        implicitHeight: control.horizontal ? 4 : 120
        width: control.horizontal ? control.availableWidth : implicitWidth
        height: control.horizontal ? implicitHeight : control.availableHeight
        radius: 2
        color: Qt.rgba(0.5, 0.5, 0.5, 0.35)
        scale: control.horizontal && control.mirrored ? -1 : 1

        Rectangle {
            y: control.horizontal ? 0 : control.visualPosition * parent.height
            width: control.horizontal ? control.position * parent.width : parent.width
            height: control.horizontal ? parent.height : control.position * parent.height
            radius: 2
            color: control.enabled ? control.tint : Qt.rgba(0.5, 0.5, 0.5, 0.6)
        }
    }
}
