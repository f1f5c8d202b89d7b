import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Services

// The edit-playlist sheet for one saved playlist. Presenters open it with
// the record and take the changed one:
//     editSheet.openFor(playlist)
//     EditPlaylistSheet { onSaved: playlist => presenter.updatePlaylist(playlist) }
PlaylistSheetPopup {
    id: sheet

    readonly property EditPlaylistSheetController controller: EditPlaylistSheetController {}
    readonly property bool isM3U: controller.isM3U
    readonly property color accent: isM3U ? Colors.playlistModalViolet : Colors.playlistModalCyan
    signal saved(var playlist)

    function openFor(playlist) { controller.playlist = playlist; open() }

    width: 560
    height: isM3U ? 500 : 590
    onAboutToShow: { shell.isPresented = false; Qt.callLater(() => shell.isPresented = true) }

    Connections {
        target: sheet.controller
        function onSaved(playlist) { sheet.saved(playlist) }
        function onDismissRequested() { sheet.close() }
    }

    contentItem: PlaylistModalShell {
        id: shell
        objectName: "editPlaylistSheet"
        eyebrow: sheet.controller.eyebrow
        title: Texts.editPlaylistTitle
        subtitle: sheet.controller.originalName
        icon: sheet.isM3U ? "link" : "server.rack"
        accent: sheet.accent
        onCloseClicked: sheet.close()

        PlaylistModalField {
            objectName: "editName"
            Layout.fillWidth: true
            title: Texts.listName
            placeholder: Texts.examplePlaceholder
            text: sheet.controller.name
            onEdited: value => sheet.controller.name = value
        }
        PlaylistModalField {
            objectName: "editM3UURL"
            Layout.fillWidth: true
            visible: sheet.isM3U
            title: "M3U URL"
            placeholder: "http://example.com/playlist.m3u"
            text: sheet.controller.m3uURL
            onEdited: value => sheet.controller.m3uURL = value
        }
        PlaylistModalField {
            objectName: "editServer"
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
                objectName: "editUsername"
                Layout.fillWidth: true
                title: Texts.username
                placeholder: Texts.usernamePlaceholder
                text: sheet.controller.username
                onEdited: value => sheet.controller.username = value
            }
            PlaylistModalField {
                objectName: "editPassword"
                Layout.fillWidth: true
                title: Texts.password
                placeholder: Texts.passwordPlaceholder
                isSecure: true
                text: sheet.controller.password
                onEdited: value => sheet.controller.password = value
            }
        }

        footer: [
            PlaylistModalActionButton {
                objectName: "editCancel"
                title: Texts.cancel
                icon: "xmark"
                accent: Colors.playlistModalCyan
                onClicked: sheet.close()
            },
            PlaylistModalActionButton {
                objectName: "editUpdate"
                title: Texts.update
                icon: "checkmark"
                accent: sheet.accent
                isPrimary: true
                isDisabled: !sheet.controller.isFormValid
                onClicked: sheet.controller.save()
            }
        ]
    }
}
