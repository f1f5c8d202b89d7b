import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// A captioned one-line text field of the list editor.
ColumnLayout {
    id: field

    property string label
    property string placeholder
    property string value
    signal edited(string text)

    spacing: 8

    ListsCaption {
        objectName: field.objectName + "Caption"
        text: ListsText.upper(field.label)
    }
    TextField {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        implicitHeight: 42
        leftPadding: 13
        rightPadding: 13
        text: field.value
        placeholderText: field.placeholder
        placeholderTextColor: Colors.listsTextTertiary
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Colors.listsTextPrimary
        selectByMouse: true
        background: Rectangle {
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.09)
        }
        onTextChanged: if (text !== field.value) field.edited(text)
    }
}
