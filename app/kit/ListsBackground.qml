import QtQuick
import ZumliTV.Kit

// The fixed backdrop of the personal-lists screens.
GridBackdrop {
    baseColor: Colors.listsBackdropBase
    tint: [Qt.rgba(0x06 / 255, 0x2C / 255, 0x35 / 255, 0.76),
           Qt.rgba(0x07 / 255, 0x10 / 255, 0x16 / 255, 0.42),
           Qt.rgba(0x18 / 255, 0x0F / 255, 0x22 / 255, 0.38)]
    gridStep: 58
    gridColor: Qt.rgba(1, 1, 1, 0.032)
}
