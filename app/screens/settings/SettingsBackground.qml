import QtQuick
import ZumliTV.Kit
import ZumliTV.Settings

// The settings page's backdrop: the dark canvas, a teal-to-plum diagonal
// tint and a faint 58-point grid.
GridBackdrop {
    baseColor: "#05070B"
    tint: [Qt.rgba(0x06 / 255, 0x2C / 255, 0x35 / 255, 0.76), Qt.rgba(0x07 / 255, 0x10 / 255, 0x16 / 255, 0.42),
        Qt.rgba(0x1B / 255, 0x0D / 255, 0x1E / 255, 0.38)]
    gridStep: 58
    gridColor: Qt.rgba(1, 1, 1, 0.032)
}
