import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Services

// The add-playlist sheet. Presenters open it and take the new playlist,
// answering true once they stored it:
//     AddPlaylistSheet { saveAction: playlist => presenter.addPlaylist(playlist) }
// Every opening starts from an empty form; Cancel and the close button stop
// a running import, which then adds nothing.
PlaylistSheetPopup {
    id: sheet

    readonly property AddPlaylistSheetController controller: AddPlaylistSheetController {}
    readonly property bool isM3U: controller.selectedType === "m3u"
    readonly property color accent: isM3U ? Colors.playlistModalViolet : Colors.playlistModalCyan
    readonly property bool turkish: LocalizationManager.language === "tr"
    // Stores the new playlist; true once it did.
    property var saveAction: null

    width: 560
    height: isM3U ? 548 : 640
    onAboutToShow: {
        controller.reset()
        controller.setSaveFunction(saveAction)
        shell.isPresented = false
        Qt.callLater(() => shell.isPresented = true)
    }

    Connections {
        target: sheet.controller
        function onDismissRequested() { sheet.close() }
    }

    contentItem: PlaylistModalShell {
        id: shell
        objectName: "addPlaylistSheet"
        eyebrow: Texts.playlistEyebrow
        title: Texts.newPlaylist
        subtitle: sheet.isM3U ? Texts.m3uSourceLink
                              : Texts.xtreamCodesAccountDetails
        icon: sheet.isM3U ? "link" : "server.rack"
        accent: sheet.accent
        onCloseClicked: sheet.controller.cancel()

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            PlaylistTypeChoice {
                objectName: "typeXtream"
                Layout.fillWidth: true
                title: "Xtream"
                subtitle: Texts.serverAndUser
                icon: "server.rack"
                accent: Colors.playlistModalCyan
                isSelected: !sheet.isM3U
                onClicked: sheet.controller.selectType("xtreamCodes")
            }
            PlaylistTypeChoice {
                objectName: "typeM3U"
                Layout.fillWidth: true
                title: "M3U"
                subtitle: Texts.directUrl
                icon: "link"
                accent: Colors.playlistModalViolet
                isSelected: sheet.isM3U
                onClicked: sheet.controller.selectType("m3u")
            }
        }
        PlaylistModalField {
            objectName: "addName"
            Layout.fillWidth: true
            title: Texts.listName
            placeholder: Texts.examplePlaceholder
            text: sheet.controller.name
            onEdited: value => sheet.controller.name = value
        }
        PlaylistModalField {
            objectName: "addM3UURL"
            Layout.fillWidth: true
            visible: sheet.isM3U
            title: "M3U URL"
            placeholder: "http://example.com/playlist.m3u"
            text: sheet.controller.m3uURL
            onEdited: value => sheet.controller.m3uURL = value
        }
        PlaylistModalField {
            objectName: "addServer"
            Layout.fillWidth: true
            visible: !sheet.isM3U
            title: Texts.serverUrl
            placeholder: Texts.serverUrlPlaceholder
            text: sheet.controller.serverURL
            onEdited: value => sheet.controller.serverURL = value
        }
        RowLayout {
            Layout.fillWidth: true
            visible: !sheet.isM3U
            spacing: 12
            PlaylistModalField {
                objectName: "addUsername"
                Layout.fillWidth: true
                title: Texts.username
                placeholder: Texts.usernamePlaceholder
                text: sheet.controller.username
                onEdited: value => sheet.controller.username = value
            }
            PlaylistModalField {
                objectName: "addPassword"
                Layout.fillWidth: true
                title: Texts.password
                placeholder: Texts.passwordPlaceholder
                isSecure: true
                text: sheet.controller.password
                onEdited: value => sheet.controller.password = value
            }
        }
        PlaylistModalError {
            visible: sheet.controller.hasError
            message: sheet.controller.errorMessage
        }

        footer: [
            PlaylistModalActionButton {
                objectName: "addCancel"
                title: Texts.cancel
                icon: "xmark"
                accent: Colors.playlistModalCyan
                onClicked: sheet.controller.cancel()
            },
            PlaylistModalActionButton {
                objectName: "addSave"
                title: Texts.save
                icon: "checkmark"
                accent: sheet.accent
                isPrimary: true
                isLoading: sheet.controller.isLoading
                isDisabled: !sheet.controller.isFormValid
                onClicked: sheet.controller.save()
            }
        ]
    }
}
