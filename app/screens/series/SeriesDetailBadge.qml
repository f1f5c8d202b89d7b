import QtQuick
import ZumliTV.Series

// A small outlined label of the series page's badge row.
Rectangle {
    id: badge

    property string text
    property color textColor: "white"
    property color fill: "transparent"
    property color outline: Qt.rgba(1, 1, 1, 0.18)
    property real horizontalPadding: 9
    property real tracking: 1.3

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: 24
    radius: 5
    color: fill
    border.width: 1
    border.color: outline

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        font.pixelSize: 10
        font.weight: Font.Black
        font.family: "monospace"
        font.letterSpacing: badge.tracking
        color: badge.textColor
    }
}
