import QtQuick
import ZumliTV.Kit

// A one-line notice across the top of the lists screen, closed with its
// button.
Rectangle {
    id: notice

    property alias text: label.text
    signal dismissed()

    implicitHeight: Math.max(label.implicitHeight, close.implicitHeight) + 20
    radius: 12
    color: Qt.rgba(0.96, 0.62, 0.04, 0.16)
    border.color: Qt.rgba(0.96, 0.62, 0.04, 0.5)
    border.width: 1

    SymbolIcon {
        id: symbol
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "exclamationmark.triangle.fill"
        size: 14
        color: "#F59E0B"
    }
    Text {
        id: label
        anchors.left: symbol.right
        anchors.leftMargin: 10
        anchors.right: close.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Colors.listsTextPrimary
    }
    ListsCloseButton {
        id: close
        objectName: "listsNoticeClose"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        onClicked: notice.dismissed()
    }
}
