import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.ItemDelegate {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 10
    font.pixelSize: 13

    contentItem: Text {
        text: control.text
        font: control.font
        color: Colors.themeTextPrimary
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 36
        radius: 6
        color: Qt.rgba(0.5, 0.5, 0.5, control.down ? 0.24 : control.highlighted || control.hovered ? 0.14 : 0)
    }
}
