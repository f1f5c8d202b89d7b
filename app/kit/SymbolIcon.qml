import QtQuick
import ZumliTV.Kit

// A symbol by name, e.g. SymbolIcon { name: "play.tv.fill"; size: 15 }.
// The colour follows `color` like any text.
Text {
    id: icon

    property string name
    property real size: 15

    text: SymbolGlyphs.glyph(name)
    font.family: SymbolGlyphs.family
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
