import QtQuick
import ZumliTV.Kit
import ZumliTV.Services

// The amber "SERIES" capsule before an episode's code.
Rectangle {
    id: tag

    property real fontSize: 10
    property real spacing: 1.2
    property real horizontalPadding: 8
    property real verticalPadding: 4

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding
    radius: height / 2
    color: Qt.rgba(1, 0.72, 0.16, 0.95)

    Text {
        id: label
        anchors.centerIn: parent
        text: Texts.seriesLabel
        font.family: "monospace"
        font.pixelSize: tag.fontSize
        font.weight: Font.Black
        font.letterSpacing: tag.spacing
        color: "white"
    }
}
