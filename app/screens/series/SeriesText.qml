pragma Singleton
import QtQuick
import ZumliTV.Services

// Small helpers of the series screens.
QtObject {
    readonly property bool tr: LocalizationManager.language === "tr"
    // The page background where the series page's sections lie (near black
    // under the amber wash), for the corners of round pictures.
    readonly property color pageSurround: "#110F0A"
    // A colour at another opacity.
    function alpha(colour, opacity) { return Qt.rgba(colour.r, colour.g, colour.b, opacity) }
}
