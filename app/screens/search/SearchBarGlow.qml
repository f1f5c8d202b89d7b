import QtQuick

// The accent glow under the search bar while text is typed: the blurred
// shadow of the bar's rounded shape, moved down by `offsetY`. The bar is
// translucent, so the shadow is cut away where the bar lies and only the
// soft halo around it shows. Place it first among the bar's children.
Canvas {
    id: glow

    property color color: "black"
    property real strength: 0.18
    property real blur: 30
    property real offsetY: 18
    property real cornerRadius: 16
    // Room for the blur to fade out on every side.
    readonly property real spread: blur * 1.5 + Math.abs(offsetY)

    x: -spread
    y: -spread
    width: parent.width + 2 * spread
    height: parent.height + 2 * spread

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const w = width - 2 * spread
        const h = height - 2 * spread
        if (w <= 0 || h <= 0)
            return
        // The shape with its shadow ...
        ctx.shadowColor = Qt.rgba(color.r, color.g, color.b, strength)
        ctx.shadowBlur = blur
        ctx.shadowOffsetX = 0
        ctx.shadowOffsetY = offsetY
        ctx.fillStyle = "black"
        ctx.beginPath()
        ctx.roundedRect(spread, spread, w, h, cornerRadius, cornerRadius)
        ctx.fill()
        // ... then the shape (and the shadow beneath it) taken out again.
        ctx.shadowColor = "transparent"
        ctx.shadowBlur = 0
        ctx.shadowOffsetY = 0
        ctx.globalCompositeOperation = "destination-out"
        ctx.beginPath()
        ctx.roundedRect(spread, spread, w, h, cornerRadius, cornerRadius)
        ctx.fill()
    }
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onColorChanged: requestPaint()
    onStrengthChanged: requestPaint()
}
