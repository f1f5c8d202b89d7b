import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Home

// A masked entry of the PIN sheet, 200 wide, in the sheet's colours.
TextField {
    id: field

    property string placeholder
    property string value
    signal edited(string value)

    // The box follows the bound value also after the user typed in it.
    onValueChanged: if (text !== value) text = value

    implicitWidth: 200
    padding: 16
    placeholderText: placeholder
    placeholderTextColor: Colors.pinSheetTextMuted
    echoMode: TextInput.Password
    font.pixelSize: 14
    color: Colors.pinSheetText
    background: Rectangle {
        radius: 8
        color: Colors.pinSheetField
    }
    onTextChanged: if (text !== value) edited(text)
}
