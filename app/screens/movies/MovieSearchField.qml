import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services

// The library's search field: magnifier, text and a clear button while
// there is text. Every edit is handed on as it happens.
Rectangle {
    id: field

    property string text
    signal edited(string text)

    readonly property bool isFocused: input.activeFocus

    implicitWidth: 260
    implicitHeight: 40
    radius: 9
    color: MovieStyle.white(0.05)
    border.width: 1
    border.color: isFocused ? MovieStyle.accentAt(0.45) : MovieStyle.white(0.08)

    SymbolIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: 14
        color: field.isFocused ? MovieStyle.accent : MovieStyle.textMuted
    }
    TextField {
        id: input
        objectName: "movieSearchInput"
        anchors.left: glass.right
        anchors.leftMargin: 10
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: clear.visible ? 10 : 13
        anchors.verticalCenter: parent.verticalCenter
        text: field.text
        placeholderText: Texts.search + "..."
        placeholderTextColor: MovieStyle.textMuted
        font.pixelSize: 13
        font.weight: Font.Medium
        color: MovieStyle.textPrimary
        background: Item {}
        padding: 0
        onTextEdited: field.edited(text)
    }
    MouseArea {
        id: clear
        objectName: "movieSearchClear"
        visible: field.text !== ""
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
            color: MovieStyle.textMuted
        }
    }
}
