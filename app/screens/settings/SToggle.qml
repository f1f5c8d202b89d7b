import QtQuick
import ZumliTV.Kit
import ZumliTV.Settings

// A switch. It shows `checked` and reports a click as `toggled` with the
// new value; the owner writes it, and the controller decides what follows.
Item {
    id: toggle

    property bool checked
    property color tint: Colors.settingsAccent
    signal toggled(bool value)

    implicitWidth: 38
    implicitHeight: 22
    activeFocusOnTab: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: toggle.checked ? toggle.tint : Qt.rgba(1, 1, 1, 0.14)
        border.color: Qt.rgba(1, 1, 1, toggle.checked ? 0 : 0.12)
        border.width: 1

        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: toggle.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: Motion.quick } }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.toggled(!toggle.checked)
    }
    Keys.onSpacePressed: toggle.toggled(!toggle.checked)
}
