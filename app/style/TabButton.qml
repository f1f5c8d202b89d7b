import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// One segment of a TabBar: its label centred; the TabBar draws the raised
// current segment beneath it.
T.TabButton {
    id: control

    readonly property bool onDark: T.TabBar.tabBar ? T.TabBar.tabBar.dark === true : false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: 14
    rightPadding: 14
    topPadding: 5
    bottomPadding: 5
    font.pixelSize: 12
    font.weight: checked ? Font.DemiBold : Font.Medium

    contentItem: Text {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.onDark ? Qt.rgba(1, 1, 1, control.checked ? 1 : 0.7)
                              : Qt.rgba(0, 0, 0, control.checked ? 0.9 : 0.6)
    }

    background: Rectangle {
        implicitHeight: 24
        radius: 6
        color: !control.checked && control.hovered
               ? (control.onDark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)) : "transparent"
    }
}
