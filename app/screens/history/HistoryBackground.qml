import QtQuick
import ZumliTV.Kit

// The history backdrop: near-black base, a teal-to-plum diagonal and a
// faint grid every 58 points.
GridBackdrop {
    baseColor: Colors.historyBase
    tint: [Qt.rgba(0x06 / 255, 0x2C / 255, 0x35 / 255, 0.76),
           Qt.rgba(0x07 / 255, 0x10 / 255, 0x16 / 255, 0.42),
           Qt.rgba(0x16 / 255, 0x0D / 255, 0x20 / 255, 0.38)]
    gridStep: 58
}
