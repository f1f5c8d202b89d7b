import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.TextArea {
    id: control

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    padding: 8
    font.pixelSize: 13
    color: Colors.themeTextPrimary
    selectionColor: Colors.accent500
    selectedTextColor: "white"
    placeholderTextColor: Colors.themeTextMuted

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        wrapMode: Text.Wrap
        visible: !control.length && !control.preeditText
    }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
        border.width: 1
        border.color: control.activeFocus ? Colors.accent500 : Colors.themeBorder
    }
}
