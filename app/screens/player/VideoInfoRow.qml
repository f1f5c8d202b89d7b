import QtQuick
import ZumliTV.Kit

// One technical value: symbol, label and value on a faint row.
Rectangle {
    id: row

    property string symbol
    property string label
    property string value

    implicitHeight: 44
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.05)

    SymbolIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        name: row.symbol
        size: 16
        color: "#4A90E2"
    }
    Text {
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        color: "grey"
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.value
        font.weight: Font.Medium
        color: "white"
    }
}
