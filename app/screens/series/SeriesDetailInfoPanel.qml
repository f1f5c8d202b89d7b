import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The panel left of the main column: rating, year, season and episode
// counts, status, first air date and quality; a row shows only with a value
// (the controller decides which).
Rectangle {
    id: panel

    required property SeriesDetailController controller

    objectName: "seriesInfoPanel"
    implicitHeight: rows.implicitHeight + 40
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.032)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.065)

    Column {
        id: rows
        x: 20
        y: 20
        width: panel.width - 40
        Repeater {
            model: panel.controller.infoRows
            delegate: SeriesInfoRow { width: rows.width }
        }
    }
}
