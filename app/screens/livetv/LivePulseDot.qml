import QtQuick

// A small dot inside a faint ring of the same colour.
Item {
    id: dot

    property color color: "white"
    property real size: 6

    implicitWidth: size + 8
    implicitHeight: size + 8

    Rectangle {
        anchors.centerIn: parent
        width: dot.size + 8
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(dot.color.r, dot.color.g, dot.color.b, 0.45)
    }
    Rectangle {
        anchors.centerIn: parent
        width: dot.size
        height: width
        radius: width / 2
        color: dot.color
    }
}
