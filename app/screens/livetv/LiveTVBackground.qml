import QtQuick
import ZumliTV.Kit

// The live TV screen's backdrop: a near-black base, a diagonal accent tint
// and a faint 48-point grid.
GridBackdrop {
    baseColor: "#05070B"
    tint: [Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.16),
        Qt.rgba(0x07 / 255, 0x10 / 255, 0x16 / 255, 0.3), "transparent"]
    gridStep: 48
    gridColor: Qt.rgba(1, 1, 1, 0.025)
}
