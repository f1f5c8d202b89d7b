import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// One input of the login form: symbol, then a borderless single-line field.
Rectangle {
    id: field

    property string symbol
    property alias placeholder: input.placeholderText
    // What the form holds; typing reports `edited`, and a value changed
    // elsewhere (a link taken apart) is shown at once.
    property string value
    signal edited(string text)
    property alias inputName: input.objectName
    property bool secret: false

    implicitHeight: input.implicitHeight + 24

    onValueChanged: if (input.text !== value) input.text = value
    Component.onCompleted: input.text = value
    radius: 10
    color: Colors.themeCard
    border.width: 1
    border.color: Colors.themeDivider

    Row {
        anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
        spacing: 10

        SymbolIcon {
            width: 20
            anchors.verticalCenter: parent.verticalCenter
            name: field.symbol
            size: 14
            color: Colors.themeTextMuted
        }

        TextField {
            id: input
            width: parent.width - 30
            anchors.verticalCenter: parent.verticalCenter
            background: null
            padding: 0
            font.pixelSize: 14
            color: Colors.themeTextPrimary
            placeholderTextColor: Colors.themeTextMuted
            selectByMouse: true
            echoMode: field.secret ? TextInput.Password : TextInput.Normal
            onTextChanged: if (text !== field.value) field.edited(text)
        }
    }
}
