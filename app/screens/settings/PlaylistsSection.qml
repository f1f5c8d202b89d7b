import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The active playlist, every saved one and the add button.
SGroupCard {
    id: section

    required property SettingsController controller
    readonly property bool tr: controller.turkish

    title: Texts.playlists
    subtitle: Texts.playlistsSectionDescription

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 22
        Layout.rightMargin: 22
        Layout.topMargin: 4
        Layout.bottomMargin: 20
        spacing: 16

        Rectangle {
            objectName: "activeListBox"
            Layout.fillWidth: true
            visible: section.controller.hasCurrentPlaylist
            implicitHeight: activeBox.implicitHeight + 32
            radius: 8
            color: Qt.rgba(0x22 / 255, 0xC5 / 255, 0x5E / 255, 0.1)
            RowLayout {
                id: activeBox
                anchors.fill: parent
                anchors.margins: 16
                ColumnLayout {
                    spacing: 4
                    Text { text: Texts.activeList; color: Colors.settingsCardTextMuted; font.pixelSize: 10; font.weight: Font.Medium }
                    Text { text: section.controller.currentPlaylistName; color: Colors.settingsCardText; font.pixelSize: 14 }
                }
                Item { Layout.fillWidth: true }
                Rectangle { width: 8; height: 8; radius: 4; color: "#22C55E" }
            }
        }

        SettingsDivider {}

        Repeater {
            model: section.controller.playlistRows
            delegate: PlaylistRow {
                required property int index
                objectName: "playlistRow_" + index
                onSelectClicked: section.controller.activatePlaylistAt(index)
                onEditClicked: section.controller.editPlaylistAt(index)
                onDeleteClicked: section.controller.askDeletePlaylistAt(index)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            visible: section.controller.playlistRows.count === 0
            spacing: 8
            SymbolIcon { Layout.alignment: Qt.AlignHCenter; name: "tray"; size: 32; color: Colors.settingsCardTextMuted }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: Texts.noPlaylistYet
                color: Colors.settingsCardTextMuted
                font.pixelSize: 12
            }
        }

        Rectangle {
            objectName: "addPlaylistButton"
            Layout.fillWidth: true
            implicitHeight: addLine.implicitHeight + 32
            radius: 8
            color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.1)
            RowLayout {
                id: addLine
                anchors.centerIn: parent
                SymbolIcon { name: "plus.circle.fill"; size: 14; color: Colors.accent500 }
                Text { text: Texts.addNewList; color: Colors.accent500; font.pixelSize: 14 }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: section.controller.openAddPlaylistSheet()
            }
        }
    }
}
