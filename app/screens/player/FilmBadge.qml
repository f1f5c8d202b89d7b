import QtQuick
import ZumliTV.Kit

// The film's capsule badge ("FİLM" / "MOVIE") on the player's accent.
Rectangle {
    id: badge

    property alias text: label.text
    property real pixelSize: 10
    property real horizontalPadding: 8
    property real verticalPadding: 4

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding
    radius: height / 2
    color: Qt.rgba(Colors.playerAccent.r, Colors.playerAccent.g, Colors.playerAccent.b, 0.95)

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: badge.pixelSize
        font.weight: Font.Black
        font.family: "monospace"
        font.letterSpacing: 1.2
        color: "white"
    }
}
