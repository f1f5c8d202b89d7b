import QtQuick
import ZumliTV.Kit
import ZumliTV.Lists

// The lists' primary button: "plus" and a label on the accent, with a glow.
MouseArea {
    id: button

    property string text
    property real radius: 11
    property real fontSize: 13

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 38
    cursorShape: Qt.PointingHandCursor

    ListsShadow {
        anchors.fill: parent
        color: Qt.rgba(Colors.listsAccent.r, Colors.listsAccent.g, Colors.listsAccent.b, 0.3)
        blur: 16
        offsetY: 8
        radius: button.radius
    }
    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: Colors.listsAccent
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            name: "plus"
            size: button.fontSize
            font.weight: Font.Black
            color: "#05070B"
        }
        Text {
            text: button.text
            font.pixelSize: button.fontSize
            font.weight: Font.Bold
            color: "#05070B"
        }
    }
}
