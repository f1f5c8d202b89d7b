import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// A rounded push button: a quiet translucent fill, the accent when
// `highlighted` (the default action), red when `destructive`; `flat` has
// no fill until hovered.
T.Button {
    id: control

    property bool destructive: false
    // The fill of a highlighted button and the label on it.
    property color tint: Colors.accent500
    property color ink: "white"
    readonly property bool filled: highlighted || destructive
    readonly property color fillColor: destructive ? Colors.listsDanger : tint

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    spacing: 6
    font.pixelSize: 13
    font.weight: Font.DemiBold
    icon.width: 16
    icon.height: 16
    icon.color: contentColor.color

    QtObject {
        id: contentColor
        readonly property color color: !control.enabled ? Colors.themeTextMuted
                                      : control.filled ? control.ink : Colors.themeTextPrimary
    }

    contentItem: Row {
        spacing: control.spacing
        // Only a named icon is drawn (an empty name has no glyph).
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: control.icon.name.length > 0
            visible: active
            sourceComponent: SymbolIcon {
                name: control.icon.name
                size: control.icon.height
                color: contentColor.color
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: contentColor.color
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        implicitWidth: 72
        implicitHeight: 34
        radius: 8
        opacity: control.enabled ? 1 : 0.55
        color: control.filled ? (control.down ? Qt.darker(control.fillColor, 1.15)
                                              : control.hovered ? Qt.lighter(control.fillColor, 1.08) : control.fillColor)
             : control.flat && !control.hovered && !control.down ? "transparent"
             : Qt.rgba(0.5, 0.5, 0.5, control.down ? 0.32 : control.hovered ? 0.24 : 0.16)
        border.width: control.visualFocus ? 2 : 0
        border.color: Colors.accent500
    }
}
