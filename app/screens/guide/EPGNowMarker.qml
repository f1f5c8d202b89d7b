import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The "now" label over a glowing accent bar that runs down the timeline.
Column {
    id: marker

    property bool turkish: true
    property real barHeight: 116

    spacing: 0

    Rectangle {
        id: label
        width: labelText.implicitWidth + 16
        height: labelText.implicitHeight + 6
        radius: 4
        color: EPGPalette.accent

        Text {
            id: labelText
            anchors.centerIn: parent
            text: Texts.nowCaption
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.6
            color: "white"
        }
    }
    Item {
        width: label.width
        height: marker.barHeight

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 8
            height: parent.height
            radius: 4
            color: EPGPalette.accentAt(0.18)
        }
        Rectangle {
            objectName: "nowBar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2
            height: parent.height
            color: EPGPalette.accent
        }
    }
}
