import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// One saved playlist with its activate, edit and delete buttons; the
// buttons brighten while the pointer is over the row.
Rectangle {
    id: row

    // Filled from the playlist rows' roles.
    required property string name
    required property string typeBadge
    required property bool isM3U
    required property string address
    required property bool isActive
    signal selectClicked()
    signal editClicked()
    signal deleteClicked()

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 32
    radius: 8
    color: isActive ? Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.1)
                    : Qt.rgba(Colors.settingsCardControl.r, Colors.settingsCardControl.g, Colors.settingsCardControl.b, 0.5)

    HoverHandler { id: hover }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                spacing: 8
                Text {
                    objectName: "playlistName"
                    text: row.name
                    color: Colors.settingsCardText
                    font.pixelSize: 14
                }
                Rectangle {
                    implicitWidth: badge.implicitWidth + 10
                    implicitHeight: badge.implicitHeight + 4
                    radius: 3
                    color: row.isM3U ? "#FF9500" : Colors.accent500
                    Text {
                        id: badge
                        anchors.centerIn: parent
                        text: row.typeBadge
                        color: "white"
                        font.pixelSize: 9
                        font.bold: true
                    }
                }
                Rectangle {
                    visible: row.isActive
                    implicitWidth: activeText.implicitWidth + 12
                    implicitHeight: activeText.implicitHeight + 4
                    radius: 4
                    color: Qt.rgba(0x22 / 255, 0xC5 / 255, 0x5E / 255, 0.2)
                    Text {
                        id: activeText
                        anchors.centerIn: parent
                        text: Texts.active
                        color: "#22C55E"
                        font.pixelSize: 10
                        font.weight: Font.Medium
                    }
                }
            }
            Text {
                objectName: "playlistAddress"
                Layout.fillWidth: true
                text: row.address
                color: Colors.settingsCardTextMuted
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        RowLayout {
            spacing: 8
            opacity: hover.hovered ? 1 : 0.6
            PlaylistRowButton {
                objectName: "selectPlaylist"
                visible: !row.isActive
                icon: "checkmark.circle"
                color: Colors.accent500
                onClicked: row.selectClicked()
            }
            PlaylistRowButton {
                objectName: "editPlaylist"
                icon: "pencil"
                color: Colors.settingsCardTextMuted
                onClicked: row.editClicked()
            }
            PlaylistRowButton {
                objectName: "deletePlaylist"
                icon: "trash"
                color: "#EF4444"
                onClicked: row.deleteClicked()
            }
        }
    }
}
