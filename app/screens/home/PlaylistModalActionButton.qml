import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// A footer button of the playlist sheets: secondary, primary (accent fill)
// or destructive (rose fill, wins over primary); a spinner replaces the
// symbol while loading; disabled draws at 0.55. Clicks act only while
// neither disabled nor loading.
Rectangle {
    id: button

    property string title
    property string icon
    property color accent: Colors.playlistModalCyan
    property bool isPrimary: false
    property bool isDestructive: false
    property bool isLoading: false
    property bool isDisabled: false
    signal clicked()

    readonly property bool strongLabel: isPrimary || isDestructive
    readonly property color labelColor: strongLabel ? "white" : Qt.rgba(1, 1, 1, 0.58)

    Layout.fillWidth: true
    implicitHeight: 44
    radius: 11
    opacity: isDisabled ? 0.55 : 1
    color: isDestructive ? Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.88)
         : isPrimary ? accent : Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: isDestructive ? Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.55)
                : isPrimary ? Qt.rgba(accent.r, accent.g, accent.b, 0.55) : Qt.rgba(1, 1, 1, 0.1)

    RowLayout {
        anchors.centerIn: parent
        spacing: 8
        BusyIndicator {
            visible: button.isLoading
            running: button.isLoading
            implicitWidth: 20
            implicitHeight: 20
            scale: 0.72
        }
        SymbolIcon {
            visible: !button.isLoading
            name: button.icon
            size: 13
            font.bold: true
            color: button.labelColor
        }
        Text {
            text: button.title
            font.pixelSize: 13
            font.bold: true
            color: button.labelColor
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: !button.isDisabled && !button.isLoading
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.clicked()
    }
}
