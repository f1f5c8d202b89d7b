import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.ToolButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    font.pixelSize: 13
    icon.width: 16
    icon.height: 16

    contentItem: Row {
        spacing: 6
        // Only a named icon is drawn (an empty name has no glyph).
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: control.icon.name.length > 0
            visible: active
            sourceComponent: SymbolIcon {
                name: control.icon.name
                size: control.icon.height
                color: control.enabled ? Colors.themeTextPrimary : Colors.themeTextMuted
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text.length > 0
            text: control.text
            font: control.font
            color: control.enabled ? Colors.themeTextPrimary : Colors.themeTextMuted
        }
    }

    background: Rectangle {
        implicitWidth: 30
        implicitHeight: 30
        radius: 8
        color: Qt.rgba(0.5, 0.5, 0.5, control.down ? 0.3 : control.hovered || control.checked ? 0.18 : 0)
    }
}
