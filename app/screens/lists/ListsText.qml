pragma Singleton
import QtQuick
import ZumliTV.Services
import ZumliTV.Lists

// The interface language of the personal-lists screens and their caption case.
QtObject {
    readonly property bool tr: LocalizationManager.language === "tr"
    // Upper case by the one caption rule, whatever the language.
    function upper(text) { return ListsUpperCase.upperCased(text) }
}
