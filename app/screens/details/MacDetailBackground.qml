import QtQuick
import ZumliTV.Kit

// The detail pages' background: the deep base, a diagonal accent wash and a
// faint 48-point grid from the top-left corner.
GridBackdrop {
    baseColor: "#05070B"
    tint: [Qt.rgba(0x22 / 255, 0xB8 / 255, 0xD4 / 255, 0.11), Qt.rgba(0x07 / 255, 0x10 / 255, 0x16 / 255, 0.30), "transparent"]
    gridStep: 48
    gridColor: Qt.rgba(1, 1, 1, 0.024)
}
