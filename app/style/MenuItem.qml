import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import ZumliTV.Kit

// A menu entry: its label, then the shortcut `hint` and, on the current
// entry (`checked`), a checkmark after the label. A `destructive` entry is
// drawn in red.
T.MenuItem {
    id: control

    property string hint
    property bool destructive: false
    readonly property color ink: !enabled ? Colors.themeTextMuted
                                          : destructive ? Colors.listsDanger : Colors.themeTextPrimary

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    spacing: 10
    font.pixelSize: 13
    icon.width: 16
    icon.height: 16
    icon.color: ink

    indicator: null
    arrow: SymbolIcon {
        x: control.mirrored ? control.leftPadding : control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        visible: control.subMenu
        name: "chevron.right"
        size: 11
        color: control.ink
    }

    contentItem: RowLayout {
        spacing: control.spacing
        Text {
            Layout.fillWidth: true
            text: control.text
            font: control.font
            color: control.ink
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            visible: control.hint.length > 0
            Layout.leftMargin: 14
            text: control.hint
            font.pixelSize: 12
            color: Colors.themeTextMuted
        }
        SymbolIcon {
            visible: control.checked
            name: "checkmark"
            size: 13
            font.bold: true
            color: control.ink
        }
        Item {
            visible: control.subMenu
            implicitWidth: 12
        }
    }

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 30
        radius: 6
        color: control.down ? Qt.rgba(0.5, 0.5, 0.5, 0.22)
             : control.highlighted || control.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.14) : "transparent"
    }
}
