pragma Singleton
import QtQuick
import ZumliTV.Services

// The literal Turkish/English pairs of the personal-lists screens.
QtObject {
    readonly property bool tr: LocalizationManager.language === "tr"
    function pick(turkish, english) { return tr ? turkish : english }
}
