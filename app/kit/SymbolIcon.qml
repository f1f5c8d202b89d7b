import QtQuick
import ZumliTV.Kit

// A symbol by name, e.g. SymbolIcon { name: "play.tv.fill"; size: 15 }.
// The colour follows `color` like any text. Without a name (a view whose
// symbol comes and goes with its state) it draws nothing.
Text {
    id: icon

    property string name
    property real size: 15

    text: name === "" ? "" : SymbolGlyphs.glyph(name)
    font.family: SymbolGlyphs.family
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
