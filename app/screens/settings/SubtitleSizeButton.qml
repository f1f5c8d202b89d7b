import QtQuick
import ZumliTV.Services
import ZumliTV.Settings

// A subtitle size's button: a bold "A" at the size's letter size over its name.
ChoiceButton {
    id: button

    property string size

    name: SubtitleStyle.fontSizeName(size, LocalizationManager.language)

    Text {
        text: "A"
        color: button.ink
        font.bold: true
        font.pixelSize: SubtitleStyle.buttonGlyphSize(button.size)
    }
}
