import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// The small upper-case caption of the detail pages' rows and tiles.
Text {
    font.pixelSize: 10
    font.weight: Font.Bold
    font.family: "monospace"
    font.letterSpacing: 1
    font.capitalization: Font.AllUppercase
    color: DetailStyle.textMuted
}
