import QtQuick
import QtQuick.Layouts

// A footer button of the PIN sheet: a label on a rounded fill, sharing the
// row's width equally with its neighbour.
Rectangle {
    id: button

    property string text
    property color textColor
    property color fill
    signal clicked()

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: label.implicitHeight + 32
    radius: 12
    color: fill

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        font.pixelSize: 14
        color: button.textColor
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
