import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The hours 00:00 to 23:00 over the timeline, each label 14 points after
// its hour line.
EPGHeaderCell {
    id: header

    property var labels: []
    property real hourWidth: 176

    width: 24 * hourWidth
    height: 42

    Row {
        Repeater {
            model: header.labels
            delegate: Item {
                required property string modelData
                width: header.hourWidth
                height: header.height

                Rectangle {
                    width: 1
                    height: parent.height
                    color: EPGPalette.hairlineAt(0.65)
                }
                Text {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    font.family: "monospace"
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 0.5
                    color: EPGPalette.textSecondary
                }
            }
        }
    }
}
