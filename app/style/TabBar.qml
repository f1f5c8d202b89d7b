import QtQuick
import QtQuick.Templates as T
import ZumliTV.Services

// A segmented control: equal segments on a rounded track, the current one
// raised. `dark` draws it for a dark surface whatever the theme (the
// track sheet over the video).
T.TabBar {
    id: control

    property bool dark: ThemeManager.isDark

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: 2
    spacing: 2

    contentItem: ListView {
        model: control.contentModel
        currentIndex: control.currentIndex
        spacing: control.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        snapMode: ListView.SnapToItem
        interactive: false
        highlightMoveDuration: 120
        highlightResizeDuration: 0
        highlightFollowsCurrentItem: true
        highlight: Rectangle {
            radius: 6
            color: control.dark ? Qt.rgba(1, 1, 1, 0.2) : "white"
            border.width: control.dark ? 0 : 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }
    }

    background: Rectangle {
        implicitHeight: 28
        radius: 8
        color: control.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
    }
}
