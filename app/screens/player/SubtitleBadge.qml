import QtQuick

// A small capsule badge of the subtitle rows.
Rectangle {
    id: badge

    property alias text: label.text
    property color fill: "grey"

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 3
    radius: height / 2
    color: Qt.rgba(fill.r, fill.g, fill.b, 0.6)

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 9
        font.bold: true
        color: "white"
    }
}
