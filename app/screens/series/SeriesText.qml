pragma Singleton
import QtQuick
import ZumliTV.Services

// Small helpers of the series screens.
QtObject {
    readonly property bool tr: LocalizationManager.language === "tr"
    // A colour at another opacity.
    function alpha(colour, opacity) { return Qt.rgba(colour.r, colour.g, colour.b, opacity) }
}
