pragma Singleton
import QtQuick

// The film screens' fixed colours.
QtObject {
    readonly property color accent: "#22B8D4"
    readonly property color deep: "#05070B"
    readonly property color panel: "#111820"
    readonly property color hairline: Qt.rgba(1, 1, 1, 0.08)
    // The film screens are dark in both themes; their texts keep the dark
    // scheme's colours so that they stay readable in the light theme.
    readonly property color textPrimary: "#F5F5F5"
    readonly property color textMuted: "#707070"

    function mutedAt(opacity) { return Qt.rgba(textMuted.r, textMuted.g, textMuted.b, opacity) }
    function primaryAt(opacity) { return Qt.rgba(textPrimary.r, textPrimary.g, textPrimary.b, opacity) }
    function accentAt(opacity) { return Qt.rgba(accent.r, accent.g, accent.b, opacity) }
    function white(opacity) { return Qt.rgba(1, 1, 1, opacity) }
    function black(opacity) { return Qt.rgba(0, 0, 0, opacity) }
}
