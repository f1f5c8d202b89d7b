import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The rounded header strip above the channel column and the timeline.
Rectangle {
    radius: 12
    color: EPGPalette.panelAlt
    border.color: EPGPalette.hairline
    border.width: 1
    clip: true
}
