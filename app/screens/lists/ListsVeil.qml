import QtQuick

// The dark veil under a lists panel; a click on it cancels the panel.
Rectangle {
    id: veil
    property real opacityLevel: 0.58
    signal dismissed()
    anchors.fill: parent
    color: Qt.rgba(0, 0, 0, opacityLevel)
    MouseArea {
        anchors.fill: parent
        onClicked: veil.dismissed()
        // Wheel and hover stop here too: nothing behind the veil reacts.
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }
}
