import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// A rounded field on a translucent fill, outlined in `borderColor` (the
// theme's border unless a screen sets it); the accent outlines it while it
// has the focus.
T.TextField {
    id: control

    property color borderColor: Colors.themeBorder

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    font.pixelSize: 13
    color: Colors.themeTextPrimary
    selectionColor: Colors.accent500
    selectedTextColor: "white"
    placeholderTextColor: Colors.themeTextMuted
    verticalAlignment: TextInput.AlignVCenter

    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        elide: Text.ElideRight
        renderType: control.renderType
        visible: !control.length && !control.preeditText && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 34
        radius: 8
        color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
        border.width: control.activeFocus ? 1.5 : 1
        border.color: control.activeFocus ? Colors.accent500 : control.borderColor
    }
}
