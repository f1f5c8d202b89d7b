import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// The dashboard's backdrop: ink, a diagonal tint and a faint 40-pt grid.
GridBackdrop {
    baseColor: Colors.dashboardInk
    tint: [Qt.rgba(0x0E / 255, 0x24 / 255, 0x2A / 255, 0.72), "transparent",
        Qt.rgba(0x11 / 255, 0x11 / 255, 0x19 / 255, 0.86)]
    gridStep: 40
    gridColor: Qt.rgba(1, 1, 1, 0.015)
}
