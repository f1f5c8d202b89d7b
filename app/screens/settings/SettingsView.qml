import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The settings page: the section sidebar, the selected section's cards,
// the toast and the confirmations.
Item {
    id: screen

    property var navigation
    readonly property SettingsController controller: SettingsController {}
    readonly property SettingsFrameLayout frame: SettingsFrameLayout { pageWidth: screen.width }

    clip: true
    Component.onCompleted: controller.appear()

    SettingsBackground { anchors.fill: parent }

    Row {
        id: columns
        width: parent.width
        height: parent.height
        opacity: screen.controller.didReveal ? 1 : 0
        transform: Translate { y: screen.controller.didReveal ? 0 : 14 }
        Behavior on opacity { NumberAnimation { duration: 550; easing.type: Easing.OutCubic } }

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
}
