import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Shell
import ZumliTV.Startup

// The home tab: the login form while no playlist is active, the loading
// card while the catalogue loads, else the dashboard of the active
// playlist (hero with counts) and of every saved playlist.
Rectangle {
    id: home
    objectName: "homeView"

    property NavigationManager navigation
    property bool isHomePresented: false
    readonly property alias controller: controller

    color: Colors.dashboardInk

    HomeDashboardController { id: controller }

    Component.onCompleted: {
        controller.appear()
        isHomePresented = true
    }
    // Back from another section or a page (the shell kept this screen).
    function shownAgain() { controller.appear() }

    Loader {
        anchors.fill: parent
        anchors.margins: 48
        active: controller.content === "login"
        sourceComponent: LoginView { onSucceeded: controller.reloadPlaylists() }
    }

    // Made only while the catalogue loads: its endless animations would
    // otherwise keep the window drawing frames under the dashboard.
    Loader {
        anchors.fill: parent
        active: controller.content === "loading" && home.visible
        sourceComponent: Item {
            HomeLoadingView {
                anchors.centerIn: parent
                controller: home.controller
            }
        }
    }

    Flickable {
        id: dashboard
        objectName: "homeDashboard"
        anchors.fill: parent
        visible: controller.content === "dashboard"
        contentHeight: page.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        PlaylistHomeBackground {
            parent: dashboard
            anchors.fill: parent
            z: -1
        }

        ColumnLayout {
            id: page
            width: Math.min(dashboard.width - 112, 1320)
            x: (dashboard.width - width) / 2
            spacing: 0

            DashboardHero {
                Layout.fillWidth: true
                Layout.topMargin: 56
                visible: controller.hasShownPlaylist
                controller: controller
                presented: home.isHomePresented
            }

            HomeLoadErrorBanner {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: controller.viewModel.hasError
                message: controller.viewModel.errorMessage
                onRetryClicked: controller.viewModel.refresh()
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 64
                Layout.bottomMargin: 120
                spacing: 18
                opacity: home.isHomePresented ? 1 : 0

                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        spacing: 5
                        Text {
                            text: Texts.listManagement
                            font.pixelSize: 11
                            font.bold: true
                            font.family: "monospace"
                            font.letterSpacing: 1.6
                            color: Colors.dashboardTextMuted
                        }
                        Row {
                            spacing: 10
                            Text {
                                id: listTitle
                                text: Texts.allYourPlaylists
                                font.pixelSize: 23
                                font.bold: true
                                color: Colors.dashboardTextPrimary
                            }
                            Text {
                                objectName: "playlistCount"
                                anchors.baseline: listTitle.baseline
                                text: String(controller.playlistCount)
                                font.pixelSize: 20
                                font.weight: Font.DemiBold
                                color: Colors.dashboardTextMuted
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Rectangle {
                        objectName: "newPlaylistButton"
                        Layout.alignment: Qt.AlignBottom
                        implicitWidth: newLabel.implicitWidth + 32
                        implicitHeight: 32
                        radius: 8
                        color: Colors.dashboardCyan
                        Row {
                            id: newLabel
                            anchors.centerIn: parent
                            spacing: 6
                            SymbolIcon { name: "plus"; size: 13; font.bold: true; color: "white" }
                            Text { text: Texts.newList; font.pixelSize: 13; font.bold: true; color: "white" }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: addSheet.open()
                        }
                    }
                }

                // The rows stand 10 apart; the section's 18 is between the
                // header and the list.
                ColumnLayout {
                    objectName: "playlistRows"
                    Layout.fillWidth: true
                    visible: controller.playlistCount > 0
                    spacing: 10
                    Repeater {
                        model: controller.playlists
                        delegate: PlaylistDashboardRow {
                            required property int index
                            Layout.fillWidth: true
                            menuButtonName: "rowMenuButton_" + index
                            onActivateClicked: controller.activateRow(index)
                            onEditClicked: editSheet.openFor(controller.playlistAt(index))
                            onDeleteClicked: deleteSheet.openFor(controller.playlistAt(index))
                        }
                    }
                }

                EmptyPlaylistCard {
                    Layout.fillWidth: true
                    visible: controller.playlistCount === 0
                    onClicked: addSheet.open()
                }
            }
        }
    }

    // The sheets are made the first time they open: the home screen is made
    // anew at every return to it and would otherwise pay for three forms and
    // their controllers each time.
    Loader {
        id: addSheet
        active: false
        sourceComponent: Item {
            readonly property alias sheet: sheet
            AddPlaylistSheet {
                id: sheet
                saveAction: playlist => home.controller.addPlaylist(playlist)
            }
        }
        function open() { active = true; item.sheet.open() }
    }
    Loader {
        id: editSheet
        active: false
        sourceComponent: Item {
            readonly property alias sheet: sheet
            EditPlaylistSheet {
                id: sheet
                onSaved: playlist => home.controller.updatePlaylist(playlist)
            }
        }
        function openFor(playlist) { active = true; item.sheet.openFor(playlist) }
    }
    Loader {
        id: deleteSheet
        active: false
        sourceComponent: Item {
            readonly property alias sheet: sheet
            PlaylistDeleteSheet {
                id: sheet
                onDeleteConfirmed: playlist => home.controller.deletePlaylist(playlist)
            }
        }
        function openFor(playlist) { active = true; item.sheet.openFor(playlist) }
    }
}
