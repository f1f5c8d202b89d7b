pragma Singleton
import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The guide's fixed colours (the same in light and dark) and the accent at
// a given opacity.
QtObject {
    readonly property color accent: Colors.guideAccent
    readonly property color canvas: Colors.guideCanvas
    readonly property color textPrimary: Colors.guideTextPrimary
    readonly property color textSecondary: Colors.guideTextSecondary
    readonly property color textTertiary: Colors.guideTextTertiary
    readonly property color surface: Colors.guideSurface
    readonly property color panel: Colors.guidePanel
    readonly property color panelAlt: Colors.guidePanelAlt
    readonly property color rowSurface: Colors.guideRowSurface
    readonly property color hairline: Colors.guideHairline

    function accentAt(opacity) { return Qt.rgba(accent.r, accent.g, accent.b, opacity) }
    function hairlineAt(opacity) { return Qt.rgba(1, 1, 1, hairline.a * opacity) }
}
