import QtQuick
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// A buffer level's button: its gauge over its name.
ChoiceButton {
    id: button

    property string level

    name: SubtitleStyle.bufferLevelName(level, LocalizationManager.language)

    SymbolIcon {
        name: SubtitleStyle.bufferLevelSymbol(button.level)
        size: 16
        color: button.ink
    }
}
