import QtQuick

// Black shading along the top and bottom edges of a picture, under its
// controls: a gradient from black at `topOpacity` to clear over
// `topHeight`, and from clear to black at `bottomOpacity` over
// `bottomHeight`. Takes no pointer input.
Item {
    id: root

    property real topHeight: 150
    property real bottomHeight: 200
    property real topOpacity: 0.8
    property real bottomOpacity: 0.9

    enabled: false

    Rectangle {
        width: parent.width
        height: root.topHeight
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, root.topOpacity) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.bottomHeight
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, root.bottomOpacity) }
        }
    }
}
