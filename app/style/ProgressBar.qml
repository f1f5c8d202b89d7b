import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.ProgressBar {
    id: control

    property color tint: Colors.accent500

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: 160
        implicitHeight: 4
        clip: true

        Rectangle {
            width: control.indeterminate ? parent.width * 0.3 : control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: control.tint

            XAnimator on x {
                running: control.indeterminate && control.EndlessMotion.lookedAt
                from: -control.width * 0.3
                to: control.width
                duration: 1100
                loops: Animation.Infinite
            }
        }
    }

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 4
        y: (control.height - height) / 2
        height: 4
        radius: 2
        color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
    }
}
