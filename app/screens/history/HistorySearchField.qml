import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// The per-kind screens' search field: magnifier, text and a clear button
// while there is text. Every edit is handed on as it happens.
Rectangle {
    id: field

    property string text
    property string placeholder
    signal edited(string text)

    readonly property bool isFocused: input.activeFocus

    implicitHeight: 40
    radius: 9
    color: Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: isFocused ? Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.45)
                            : Qt.rgba(1, 1, 1, 0.08)

    SymbolIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: 14
        color: field.isFocused ? Colors.historyAccent : Colors.historyTextSecondary
    }
    TextField {
        id: input
        objectName: "historySearchInput"
        anchors.left: glass.right
        anchors.leftMargin: 10
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: clear.visible ? 10 : 13
        anchors.verticalCenter: parent.verticalCenter
        text: field.text
        placeholderText: field.placeholder
        placeholderTextColor: Colors.historyTextTertiary
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Colors.historyTextPrimary
        background: Item {}
        padding: 0
        onTextEdited: field.edited(text)
    }
    MouseArea {
        id: clear
        objectName: "historySearchClear"
        visible: field.text.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        cursorShape: Qt.PointingHandCursor
        onClicked: field.edited("")
        SymbolIcon {
            anchors.centerIn: parent
            name: "xmark.circle.fill"
            size: 13
            color: Colors.historyTextSecondary
        }
    }
}
