import QtQuick
import ZumliTV.Kit

// One section of the detail pages' bottom bar.
MouseArea {
    id: button

    required property int index
    required property string item
    required property string icon
    required property string title
    required property bool active
    property color accent: "#22B8D4"
    signal chosen(int index)

    objectName: "detailNav_" + item
    implicitWidth: Math.max(58, column.implicitWidth) + 16
    implicitHeight: column.implicitHeight + 16
    cursorShape: Qt.PointingHandCursor
    onClicked: chosen(index)

    // Only the active section casts a shadow: the others make none.
    Loader {
        anchors.fill: parent
        active: button.active
        sourceComponent: Item {
            SoftShadow {
                cornerRadius: 12
                blur: 12
                offsetY: 6
                color: button.accent
                strength: 0.45
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: button.active ? button.accent : "transparent"
    }
    Column {
        id: column
        anchors.centerIn: parent
        spacing: 3
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: button.icon
            size: 15
            color: button.active ? "white" : Qt.rgba(1, 1, 1, 0.62)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.title
            font.pixelSize: 10
            font.weight: button.active ? Font.Bold : Font.DemiBold
            color: button.active ? "white" : Qt.rgba(1, 1, 1, 0.62)
        }
    }
}
