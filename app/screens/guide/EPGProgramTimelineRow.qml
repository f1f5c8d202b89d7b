import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The 24 hour cells of one guide row for the selected day.
Rectangle {
    id: row

    // 24 maps from the grid model: hasItem, title, timeRange, current.
    property var cells: []
    property bool loadingRow: false
    property bool errorRow: false
    property real hourWidth: 176
    signal programTapped(int hour)

    width: 24 * hourWidth
    color: EPGPalette.rowSurface

    Row {
        Repeater {
            model: 24
            delegate: EPGHourCell {
                required property int index
                readonly property var cell: row.cells[index] ?? ({})
                width: row.hourWidth
                height: row.height
                hasItem: cell.hasItem ?? false
                title: cell.title ?? ""
                timeRange: cell.timeRange ?? ""
                isCurrentHour: cell.current ?? false
                isLoading: row.loadingRow
                hasError: row.errorRow
                onTapped: row.programTapped(index)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: EPGPalette.hairlineAt(0.78)
    }
}
