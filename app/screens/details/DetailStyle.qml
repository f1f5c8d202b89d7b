pragma Singleton
import QtQuick

// The detail pages' colours. Their surfaces are dark in both themes (the
// deep base and the backdrop), so their texts keep the dark scheme's
// primary and muted colours; theme-following texts would vanish on them
// in the light theme.
QtObject {
    readonly property color accent: "#22B8D4"
    readonly property color deep: "#05070B"
    readonly property color textPrimary: "#F5F5F5"
    readonly property color textMuted: "#707070"
}
