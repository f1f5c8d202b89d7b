import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The guide's backdrop: the dark canvas, a diagonal teal-to-plum wash and a
// faint 58-point grid from the top-left corner.
GridBackdrop {
    baseColor: EPGPalette.canvas
    tint: [Qt.rgba(0x06 / 255, 0x2C / 255, 0x35 / 255, 0.72),
        Qt.rgba(0x07 / 255, 0x10 / 255, 0x16 / 255, 0.4),
        Qt.rgba(0x1B / 255, 0x0D / 255, 0x1E / 255, 0.36)]
    gridStep: 58
    gridColor: Qt.rgba(1, 1, 1, 0.032)
}
