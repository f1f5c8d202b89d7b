pragma Singleton
import QtQuick
import ZumliTV.Services

// The literal Turkish/English pairs of the home and person screens.
QtObject {
    readonly property bool tr: LocalizationManager.language === "tr"
    function pick(turkish, english) { return tr ? turkish : english }
}
