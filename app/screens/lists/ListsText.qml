pragma Singleton
import QtQuick
import ZumliTV.Services
import ZumliTV.Lists

// The literal Turkish/English pairs of the personal-lists screens.
QtObject {
    readonly property bool tr: LocalizationManager.language === "tr"
    function pick(turkish, english) { return tr ? turkish : english }
    // Upper case by the rules of the interface language.
    function upper(text) { return ListsUpperCase.upperCased(text) }
}
