import QtQuick
import ZumliTV.Kit

// A small monospaced caption in the lists' accent (field labels, pickers).
Text {
    font.pixelSize: 10
    font.weight: Font.Black
    font.family: "monospace"
    font.letterSpacing: 1.4
    color: Colors.listsAccent
}
