import QtQuick
import ZumliTV.Kit

// How far a row's hover has come, from 0 to 1, eased in and out over the
// hover time, so its fill fades and its text turns instead of switching:
//     HoverFade { id: fade; hovered: row.isHovered }
//     Rectangle { opacity: fade.level; … }
//     Text { color: row.isSelected ? primary : fade.mix(muted, primary) }
Item {
    id: fade

    property bool hovered: false
    property real level: hovered ? 1 : 0

    visible: false
    Behavior on level { NumberAnimation { duration: Motion.hover; easing.type: Easing.InOutQuad } }

    // `from` turned towards `to` as far as the hover has come.
    function mix(from, to) {
        const t = fade.level
        return Qt.rgba(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                       from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t)
    }
}
