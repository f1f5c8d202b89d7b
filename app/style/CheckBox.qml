import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 2
    spacing: 8

    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.mirrored ? control.width - width - control.rightPadding : control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 5
        color: control.checkState !== Qt.Unchecked ? Colors.accent500 : "transparent"
        border.width: control.checkState !== Qt.Unchecked ? 0 : 1.5
        border.color: Colors.themeBorder
        SymbolIcon {
            anchors.centerIn: parent
            visible: control.checkState !== Qt.Unchecked
            name: "checkmark"
            size: 12
            color: "white"
        }
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: Colors.themeTextPrimary
        verticalAlignment: Text.AlignVCenter
    }
}
