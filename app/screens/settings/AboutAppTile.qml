import QtQuick
import ZumliTV.Kit

// The application's tile of the about section: a dark rounded square with
// the play symbol filled by the violet, blue and cyan gradient, running
// from its top-leading to its bottom-trailing corner.
Rectangle {
    id: tile

    width: 76
    height: 76
    radius: 18
    gradient: Gradient {
        GradientStop { position: 0; color: "#1A1A2E" }
        GradientStop { position: 1; color: "#0F1424" }
    }

    Canvas {
        id: symbol
        objectName: "aboutTileSymbol"
        anchors.centerIn: parent
        width: 30
        height: 30
        readonly property string glyph: SymbolGlyphs.glyph("play.fill")
        readonly property string family: SymbolGlyphs.family
        onGlyphChanged: requestPaint()
        onFamilyChanged: requestPaint()
        onPaint: {
            const context = getContext("2d")
            context.reset()
            // Across the play symbol's own outline (which fills the middle
            // of its 30-point square: from a third across and a fifth down
            // to four fifths across and down), so that all three colours
            // show on it.
            const fill = context.createLinearGradient(width / 3, height / 5, width * 0.8, height * 0.8)
            fill.addColorStop(0, "#7C3AED")
            fill.addColorStop(0.5, "#3B82F6")
            fill.addColorStop(1, "#22D3EE")
            context.fillStyle = fill
            context.font = "30px \"" + family + "\""
            context.textAlign = "center"
            context.textBaseline = "middle"
            context.fillText(glyph, width / 2, height / 2)
        }
    }
}
