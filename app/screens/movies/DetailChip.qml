import QtQuick
import ZumliTV.Movies
import ZumliTV.Details

// A small outlined label of the detail page's badge row.
Rectangle {
    id: chip

    property string text
    property color textColor: "white"
    property color fill: "transparent"
    property color outline: MovieStyle.white(0.18)
    property real horizontalPadding: 9

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: 24
    radius: 5
    color: fill
    border.width: 1
    border.color: outline

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        font.pixelSize: 10
        font.weight: Font.Black
        font.family: "monospace"
        font.letterSpacing: 1.3
        color: chip.textColor
    }
}
