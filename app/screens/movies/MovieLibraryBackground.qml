import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import ZumliTV.Kit

// The film library's background: the deep base, a diagonal accent wash and
// a faint 48-point grid.
GridBackdrop {
    baseColor: "#05070B"
    tint: [Qt.rgba(0x22 / 255, 0xB8 / 255, 0xD4 / 255, 0.13), Qt.rgba(0x07 / 255, 0x10 / 255, 0x16 / 255, 0.30), "transparent"]
    gridStep: 48
    gridColor: Qt.rgba(1, 1, 1, 0.025)
}
