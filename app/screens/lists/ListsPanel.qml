import QtQuick
import ZumliTV.Kit

// The frame of the lists' modal panels (editor, delete confirmation): the
// sheet surface with a hairline, round corners and a deep shadow. The
// content decides the height. The panel takes every click that none of its
// controls takes (a disabled button, a text, an empty part), so that only
// the veil around it cancels it.
Item {
    id: panel

    default property alias content: column.data
    implicitHeight: column.implicitHeight

    MouseArea {
        objectName: "listsPanelSurface"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    ListsShadow {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)
        blur: 34
        offsetY: 22
        radius: 22
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Colors.listsSheetSurface
        border.width: 1
        border.color: Colors.listsHairline
        clip: true

        Column {
            id: column
            width: parent.width
        }
    }
}
