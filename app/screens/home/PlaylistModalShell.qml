import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// The frame of the playlist sheets: header, the sheet's content, a flexible
// gap and the footer band, on a dark panel with a tint and a faint 32-pt
// grid. It fades in and rises 10 pt when it first comes on screen. The
// close button only reports `closeClicked`; the sheet closes itself.
Item {
    id: shell

    property string eyebrow
    property string title
    property string subtitle
    property string icon
    property color accent: Colors.playlistModalCyan
    default property alias content: contentColumn.data
    property alias footer: footerRow.data
    signal closeClicked()

    property bool isPresented: false
    opacity: isPresented ? 1 : 0
    transform: Translate { y: shell.isPresented ? 0 : 10 }
    Behavior on opacity { SpringMotion { response: 0.48; dampingFraction: 0.88 } }
    Component.onCompleted: isPresented = true

    Rectangle {
        id: panel
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(Colors.playlistModalPanel.r, Colors.playlistModalPanel.g, Colors.playlistModalPanel.b, 0.96)
        clip: true

        // The tint, from the top-left to the bottom-right corner, in the
        // panel's round corners (a clip is square).
        RoundedGradient {
            objectName: "modalWash"
            anchors.fill: parent
            radius: panel.radius
            stops: [
                Qt.rgba(shell.accent.r, shell.accent.g, shell.accent.b, 0.12),
                Qt.rgba(0, 0, 0, 0),
                Qt.rgba(Colors.playlistModalDeep.r, Colors.playlistModalDeep.g, Colors.playlistModalDeep.b, 0.42)
            ]
        }
        GridBackdrop {
            anchors.fill: parent
            baseColor: "transparent"
            gridStep: 32
            gridColor: Qt.rgba(1, 1, 1, 0.014)
            cornerRadius: panel.radius
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            PlaylistModalHeader {
                Layout.fillWidth: true
                cornerRadius: panel.radius
                eyebrow: shell.eyebrow
                title: shell.title
                subtitle: shell.subtitle
                icon: shell.icon
                accent: shell.accent
                onCloseClicked: shell.closeClicked()
            }
            ColumnLayout {
                id: contentColumn
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 24
                Layout.bottomMargin: 22
                spacing: 18
            }
            Item { Layout.fillHeight: true }
            Item {
                Layout.fillWidth: true
                implicitHeight: footerRow.implicitHeight + 40
                clip: true
                // The band's fill takes the panel's round bottom corners.
                Rectangle {
                    objectName: "modalFooterFill"
                    y: -panel.radius
                    width: parent.width
                    height: parent.height + panel.radius
                    radius: panel.radius
                    color: Qt.rgba(1, 1, 1, 0.025)
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
                RowLayout {
                    id: footerRow
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 12
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
}
