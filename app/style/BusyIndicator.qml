import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// A turning arc, light for the dark screens most views are (or `tint`).
T.BusyIndicator {
    id: control

    property color tint: Qt.rgba(1, 1, 1, 0.75)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 2

    contentItem: Item {
        implicitWidth: 24
        implicitHeight: 24
        opacity: control.running ? 1 : 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 200 } }

        Canvas {
            id: arc
            anchors.fill: parent
            renderStrategy: Canvas.Cooperative
            property color ink: control.tint
            onInkChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const r = Math.min(width, height) / 2 - 2
                ctx.lineWidth = Math.max(2, r / 5)
                ctx.lineCap = "round"
                ctx.strokeStyle = Qt.rgba(ink.r, ink.g, ink.b, 0.2)
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                ctx.stroke()
                ctx.strokeStyle = ink
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, -Math.PI / 2, Math.PI / 3)
                ctx.stroke()
            }
            RotationAnimator on rotation {
                running: control.running && control.EndlessMotion.lookedAt
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
            }
        }
    }
}
