import QtQuick
import ZumliTV.Kit

// The red "live" capsule of the player.
Rectangle {
    id: badge

    property string text: Texts.live
    property real dotSize: 6
    property real fontSize: 10
    property real spacing: 8

    width: row.implicitWidth + 2 * (fontSize + 1)
    height: row.implicitHeight + 14
    radius: height / 2
    color: Qt.rgba(1, 0.23, 0.19, 0.92)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: badge.spacing
        LivePulseDot { size: badge.dotSize; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            font.pixelSize: badge.fontSize
            font.weight: Font.Black
            font.letterSpacing: 1
            color: "white"
        }
    }
}
