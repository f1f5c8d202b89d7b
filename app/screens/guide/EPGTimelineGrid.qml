import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Guide

// The guide grid: the channel column and the 24-hour timeline scroll up and
// down together; only the timeline scrolls sideways. Today opens with the
// present in sight, another day at 00:00 (the controller says where).
Item {
    id: grid

    required property EPGScreenController controller
    // How far the timeline is scrolled sideways.
    property real scrollX: 0
    // Whether the timeline was placed for the day shown, once it had a width.
    property bool placed: false

    readonly property real dayWidth: 24 * controller.hourWidth
    readonly property real timelineWidth: Math.max(0, width - controller.channelColumnWidth)
    readonly property real maxScrollX: Math.max(0, dayWidth - timelineWidth)

    function scrollBy(dx) { scrollX = Math.max(0, Math.min(maxScrollX, scrollX + dx)) }
    function place() {
        if (timelineWidth <= 0)
            return
        scrollX = controller.openingScrollX(timelineWidth)
        placed = true
    }

    Component.onCompleted: place()
    onTimelineWidthChanged: if (!placed) place()
    onMaxScrollXChanged: scrollBy(0)
    Connections {
        target: grid.controller
        function onDayChanged() { grid.place() }
    }

    ListView {
        id: rows
        objectName: "guideRows"
        anchors.fill: parent
        anchors.bottomMargin: 12
        clip: true
        reuseItems: true
        cacheBuffer: 2 * grid.controller.rowHeight
        boundsBehavior: Flickable.StopAtBounds
        model: grid.controller.grid
        ScrollBar.vertical: ScrollBar { }

        header: Item {
            width: rows.width
            height: 48

            EPGHeaderCell {
                width: grid.controller.channelColumnWidth
                height: 42

                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.channelCaption
                    font.family: "monospace"
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 1.3
                    color: EPGPalette.textTertiary
                }
            }
            Item {
                x: grid.controller.channelColumnWidth
                width: grid.timelineWidth
                height: 42
                clip: true

                EPGHourHeader {
                    x: -grid.scrollX
                    labels: grid.controller.hourLabels
                    hourWidth: grid.controller.hourWidth
                }
            }
        }

        delegate: EPGGridRow {
            controller: grid.controller
            scrollX: grid.scrollX
            timelineWidth: grid.timelineWidth
        }

        footer: Item {
            width: rows.width
            height: grid.controller.viewModel.isLoadingNextPage ? 54 : 0

            BusyIndicator {
                x: (grid.controller.channelColumnWidth - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                visible: parent.height > 0
                running: visible
                scale: 0.85
            }
        }

        // Sideways: a horizontal wheel or touchpad swipe, or Shift with
        // the wheel.
        WheelHandler {
            orientation: Qt.Horizontal
            acceptedModifiers: Qt.NoModifier
            target: null
            onWheel: event => grid.scrollBy(-event.angleDelta.x)
        }
        WheelHandler {
            orientation: Qt.Vertical
            acceptedModifiers: Qt.ShiftModifier
            target: null
            onWheel: event => grid.scrollBy(-event.angleDelta.y)
        }
    }

    // The now marker rides over the timeline, level with the hour header.
    Item {
        x: grid.controller.channelColumnWidth
        width: grid.timelineWidth
        height: rows.height
        clip: true
        visible: grid.controller.showNowMarker

        EPGNowMarker {
            objectName: "nowMarker"
            z: 10
            x: grid.controller.nowOffset - grid.scrollX
            y: (rows.headerItem ? rows.headerItem.y : 0) - rows.contentY
            turkish: grid.controller.turkish
            barHeight: grid.controller.nowMarkerHeight
        }
    }

    ScrollBar {
        objectName: "timelineScrollBar"
        x: grid.controller.channelColumnWidth
        anchors.bottom: parent.bottom
        width: grid.timelineWidth
        orientation: Qt.Horizontal
        size: grid.dayWidth > 0 ? grid.timelineWidth / grid.dayWidth : 1
        position: grid.dayWidth > 0 ? grid.scrollX / grid.dayWidth : 0
        policy: ScrollBar.AlwaysOn
        onPositionChanged: {
            if (pressed)
                grid.scrollX = Math.max(0, Math.min(grid.maxScrollX, position * grid.dayWidth))
        }
    }
}
