import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Home
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The settings page: the section sidebar, the selected section's cards,
// the toast, the confirmations and the playlist and PIN sheets.
Item {
    id: screen

    property var navigation
    readonly property SettingsController controller: SettingsController {}
    readonly property SettingsFrameLayout frame: SettingsFrameLayout { pageWidth: screen.width }

    clip: true
    Component.onCompleted: controller.appear()
    // Back from another section or a page (the shell kept this screen).
    function shownAgain() { controller.appear() }

    SettingsBackground { anchors.fill: parent }

    Row {
        id: columns
        width: parent.width
        height: parent.height
        objectName: "settingsMainRow"
        opacity: screen.controller.didReveal ? 1 : 0
        transform: EntranceRise { revealed: screen.controller.didReveal }
        Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.88 } }

        SettingsSidebar {
            width: screen.frame.sidebarWidth
            height: parent.height
            controller: screen.controller
        }
        Rectangle {
            width: 1
            height: parent.height
            color: Qt.rgba(1, 1, 1, 0.06)
        }
        Flickable {
            id: content
            objectName: "settingsContent"
            width: screen.frame.contentWidth
            height: parent.height
            contentHeight: page.implicitHeight + 28 + 132
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: page
                x: screen.frame.contentPadding
                y: 28
                width: content.width - 2 * screen.frame.contentPadding
                spacing: 22

                SectionHeader {
                    Layout.fillWidth: true
                    turkish: screen.controller.turkish
                    title: screen.controller.selectedSectionTitle
                }
                Loader {
                    id: body
                    Layout.fillWidth: true
                    sourceComponent: {
                        switch (screen.controller.selectedSection) {
                        case "playback": return playback
                        case "playlists": return playlists
                        case "account": return account
                        case "privacy": return privacy
                        case "advanced": return advanced
                        case "about": return about
                        default: return appearance
                        }
                    }
                    onLoaded: content.contentY = 0
                }
            }
        }
    }

    Component { id: appearance; AppearanceSection { controller: screen.controller } }
    Component { id: playback; PlaybackSection { controller: screen.controller } }
    Component { id: playlists; PlaylistsSection { controller: screen.controller } }
    Component { id: account; ProfileSection { controller: screen.controller } }
    Component { id: privacy; PrivacySection { controller: screen.controller } }
    Component { id: advanced; StorageSection { controller: screen.controller } }
    Component { id: about; AboutSection { controller: screen.controller } }

    SettingsToastView {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        toast: screen.controller.toast
    }

    SettingsAlert { controller: screen.controller }

    // The sheets open when the controller asks for them and tell it when
    // they close, however they close.
    Connections {
        target: screen.controller
        function onSheetsChanged() { screen.presentSheets() }
    }
    function presentSheets() {
        if (screen.controller.showAddPlaylistSheet && !addSheet.visible)
            addSheet.open()
        if (screen.controller.playlistToEdit && !editSheet.visible)
            editSheet.openFor(screen.controller.playlistToEdit)
        if (screen.controller.playlistToDelete && !deleteSheet.visible)
            deleteSheet.openFor(screen.controller.playlistToDelete)
        if (screen.controller.showParentControlSheet && !pinSheet.visible)
            pinSheet.open()
    }

    AddPlaylistSheet {
        id: addSheet
        objectName: "settingsAddPlaylistSheet"
        saveAction: playlist => screen.controller.addPlaylistFromSheet(playlist)
        onClosed: screen.controller.closePlaylistSheets()
    }
    EditPlaylistSheet {
        id: editSheet
        objectName: "settingsEditPlaylistSheet"
        onSaved: playlist => screen.controller.updatePlaylistFromSheet(playlist)
        onClosed: screen.controller.closePlaylistSheets()
    }
    PlaylistDeleteSheet {
        id: deleteSheet
        objectName: "settingsDeletePlaylistSheet"
        onDeleteConfirmed: screen.controller.deletePlaylistFromSheet()
        onClosed: screen.controller.closePlaylistSheets()
    }
    ParentControlSheet {
        id: pinSheet
        objectName: "settingsParentControlSheet"
        settings: screen.controller.pinSheet
        onSaved: screen.controller.pinSheet.commit()
        onClosed: screen.controller.pinSheet.closed()
    }
}
