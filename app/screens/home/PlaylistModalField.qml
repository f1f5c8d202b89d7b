import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// A labelled one-line field of the playlist sheets; the label is upper
// case and turns cyan while the box has focus. `edited` reports typing.
ColumnLayout {
    id: field

    property string title
    property string placeholder
    property string text
    property bool isSecure: false
    signal edited(string text)

    spacing: 8
    // The box follows the bound text also after the user typed in it.
    onTextChanged: if (input.text !== text) input.text = text
    Component.onCompleted: input.text = text

    Text {
        // Locale-independent upper case.
        text: field.title.toUpperCase()
        font.pixelSize: 10
        font.bold: true
        font.family: "monospace"
        font.letterSpacing: 1.4
        color: input.activeFocus ? Colors.playlistModalCyan : Qt.rgba(1, 1, 1, 0.38)
    }
    TextField {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        implicitHeight: 44
        leftPadding: 14
        rightPadding: 14
        placeholderText: field.placeholder
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.3)
        echoMode: field.isSecure ? TextInput.Password : TextInput.Normal
        font.pixelSize: 14
        font.weight: Font.Medium
        font.family: "monospace"
        color: Qt.rgba(1, 1, 1, 0.96)
        selectByMouse: true
        background: Rectangle {
            radius: 11
            color: input.activeFocus ? Qt.rgba(1, 1, 1, 0.085) : Qt.rgba(1, 1, 1, 0.055)
            border.width: 1
            border.color: input.activeFocus ? Qt.rgba(Colors.playlistModalCyan.r, Colors.playlistModalCyan.g,
                                                      Colors.playlistModalCyan.b, 0.45)
                                            : Qt.rgba(1, 1, 1, 0.1)
        }
        onTextChanged: if (text !== field.text) field.edited(text)
    }
}
