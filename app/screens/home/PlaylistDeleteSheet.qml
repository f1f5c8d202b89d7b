import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// Asks before a saved playlist is deleted. Presenters open it with the
// record and do the deletion themselves:
//     deleteSheet.openFor(playlist)
//     PlaylistDeleteSheet { onDeleteConfirmed: playlist => presenter.deletePlaylist(playlist) }
PlaylistSheetPopup {
    id: sheet

    readonly property PlaylistDeleteSheetController controller: PlaylistDeleteSheetController {}
    readonly property color typeAccent: controller.isM3U ? Colors.playlistModalViolet : Colors.playlistModalCyan
    signal deleteConfirmed(var playlist)

    function openFor(playlist) { controller.playlist = playlist; open() }

    width: 540
    height: 430
    onAboutToShow: { shell.isPresented = false; Qt.callLater(() => shell.isPresented = true) }

    Connections {
        target: sheet.controller
        function onDeleteConfirmed(playlist) { sheet.deleteConfirmed(playlist) }
        function onDismissRequested() { sheet.close() }
    }

    contentItem: PlaylistModalShell {
        id: shell
        objectName: "deletePlaylistSheet"
        eyebrow: Texts.dangerZone
        title: Texts.deletePlaylist
        subtitle: "'" + sheet.controller.name + "' " + Texts.confirmDeletePlaylist
        icon: "trash"
        accent: Colors.playlistModalRose
        onCloseClicked: sheet.close()

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: summary.implicitHeight + 28
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.055)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
            RowLayout {
                id: summary
                anchors.fill: parent
                anchors.margins: 14
                spacing: 14
                Rectangle {
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 11
                    color: Qt.rgba(sheet.typeAccent.r, sheet.typeAccent.g, sheet.typeAccent.b, 0.14)
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: sheet.controller.isM3U ? "link" : "server.rack"
                        size: 18
                        color: sheet.typeAccent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5
                    // The name takes the width it needs and elides when the
                    // line is short; the badge follows it. Placed by hand:
                    // a layout here kept the first opening's empty name.
                    Item {
                        id: nameLine
                        Layout.fillWidth: true
                        implicitHeight: Math.max(nameText.implicitHeight, typeBadge.height)
                        Text {
                            id: nameText
                            objectName: "deleteName"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, Math.min(implicitWidth, nameLine.width - typeBadge.width - 8))
                            text: sheet.controller.name
                            font.pixelSize: 16
                            font.bold: true
                            color: Qt.rgba(1, 1, 1, 0.96)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Rectangle {
                            id: typeBadge
                            objectName: "deleteTypeBadge"
                            x: nameText.width + 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: badge.implicitWidth + 14
                            height: badge.implicitHeight + 6
                            radius: 5
                            color: Qt.rgba(sheet.typeAccent.r, sheet.typeAccent.g, sheet.typeAccent.b, 0.12)
                            Text {
                                id: badge
                                anchors.centerIn: parent
                                text: sheet.controller.isM3U ? "M3U" : "XTREAM"
                                font.pixelSize: 9
                                font.weight: Font.Black
                                font.family: "monospace"
                                font.letterSpacing: 1.2
                                color: sheet.typeAccent
                            }
                        }
                    }
                    Text {
                        objectName: "deleteSource"
                        Layout.fillWidth: true
                        text: sheet.controller.sourceText
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        font.family: "monospace"
                        color: Qt.rgba(1, 1, 1, 0.58)
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: warning.implicitHeight + 28
            radius: 14
            color: Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.10)
            border.width: 1
            border.color: Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.30)
            RowLayout {
                id: warning
                anchors.fill: parent
                anchors.margins: 14
                spacing: 10
                SymbolIcon {
                    name: "exclamationmark.octagon.fill"
                    size: 15
                    color: Colors.playlistModalRose
                }
                Text {
                    Layout.fillWidth: true
                    text: Texts.deletePlaylistConfirmMessage
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.58)
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
            }
        }

        footer: [
            PlaylistModalActionButton {
                objectName: "deleteCancel"
                title: Texts.cancel
                icon: "xmark"
                accent: Colors.playlistModalCyan
                onClicked: sheet.close()
            },
            PlaylistModalActionButton {
                objectName: "deleteConfirm"
                title: Texts["delete"]
                icon: "trash"
                accent: Colors.playlistModalCyan
                isDestructive: true
                onClicked: sheet.controller.confirm()
            }
        ]
    }
}
