import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit

// A full-width button of a panel's button band (Cancel, Save, Delete, Done,
// New List).
MouseArea {
    id: button

    property string text
    property string symbol
    property color fill: Qt.rgba(1, 1, 1, 0.06)
    property color textColor: Colors.listsTextSecondary
    property real radius: 11

    implicitHeight: 44
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: button.fill
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        Loader {
            active: button.symbol !== ""
            visible: active
            sourceComponent: SymbolIcon {
                name: button.symbol
                size: 13
                font.weight: Font.Bold
                color: button.textColor
            }
        }
        Text {
            text: button.text
            font.pixelSize: 13
            font.weight: Font.Bold
            color: button.textColor
        }
    }
}
