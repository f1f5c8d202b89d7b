import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The 24 hour cells of one guide row for the selected day. Only the hours
// in view (from viewX, viewWidth wide) have cells: a few slots, each showing
// the hour of the view that falls to it, so that a sideways step past an
// hour moves just the one slot that leaves the view to the hour that enters.
Rectangle {
    id: row

    // From the grid model, hour 0 first: the programme titles and times
    // (empty where none), bit h of filledHours set where hour h has one,
    // and the hour of the clock (-1 when the day is not today).
    property var titles: []
    property var timeRanges: []
    property int filledHours: 0
    property int currentHour: -1
    property bool loadingRow: false
    property bool errorRow: false
    property real hourWidth: 176
    property real viewX: 0
    property real viewWidth: 24 * hourWidth
    signal programTapped(int hour)

    readonly property int firstHour: Math.max(0, Math.min(23, Math.floor(viewX / hourWidth)))
    // Enough slots for the widest view so far: a narrower view keeps its
    // slots (hours past the day hide) rather than building them again.
    readonly property int neededSlots: Math.min(24, Math.ceil(viewWidth / hourWidth) + 1)
    property int slotCount: 0

    function growSlots() {
        if (neededSlots > slotCount)
            slotCount = neededSlots
    }
    onNeededSlotsChanged: growSlots()
    Component.onCompleted: growSlots()

    width: 24 * hourWidth
    color: EPGPalette.rowSurface

    Repeater {
        model: row.slotCount
        delegate: EPGHourCell {
            required property int index
            // The hour h of the view with h = index modulo the slot count.
            readonly property int hour: row.firstHour
                + ((index - row.firstHour) % row.slotCount + row.slotCount) % row.slotCount
            x: hour * row.hourWidth
            width: row.hourWidth
            height: row.height
            visible: hour < 24
            hasItem: hour < 24 && (row.filledHours & (1 << hour)) !== 0
            title: hasItem ? row.titles[hour] : ""
            timeRange: hasItem ? row.timeRanges[hour] : ""
            isCurrentHour: hour === row.currentHour
            isLoading: row.loadingRow
            hasError: row.errorRow
            onTapped: row.programTapped(hour)
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: EPGPalette.hairlineAt(0.78)
    }
}
