import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// The application's tile, name and version, the update check, the web
// links and the disclaimer.
ColumnLayout {
    id: section

    required property SettingsController controller
    readonly property bool tr: controller.turkish
    readonly property AboutInfo about: AboutInfo {}

    spacing: 22

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight + 56
        radius: 16
        border.color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0x22 / 255, 0xB8 / 255, 0xD4 / 255, 0.16) }
            GradientStop { position: 1; color: Qt.rgba(0x7C / 255, 0x3A / 255, 0xED / 255, 0.12) }
        }
        RowLayout {
            id: header
            anchors.fill: parent
            anchors.margins: 28
            spacing: 22
            AboutAppTile {}
            // The texts take the rest of the row, so they stand right after
            // the tile.
            ColumnLayout {
                objectName: "aboutTitleColumn"
                Layout.fillWidth: true
                spacing: 5
                Text {
                    Layout.fillWidth: true
                    text: "ZumliTV"
                    color: "white"
                    font.pixelSize: 30
                    font.weight: Font.ExtraBold
                }
                Text {
                    objectName: "versionText"
                    Layout.fillWidth: true
                    text: section.about.versionText
                    color: Qt.rgba(1, 1, 1, 0.65)
                    font.pixelSize: 13
                    font.family: "monospace"
                    font.weight: Font.Medium
                }
                Text {
                    Layout.fillWidth: true
                    text: Texts.madeWithQtForLinux
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
            }
        }
    }

    SGroupCard {
        title: Texts.info
        SRow {
            label: Texts.checkForUpdates
            sub: Texts.checkForUpdatesDescription
            icon: "arrow.down.circle"
            SGhostButton {
                objectName: "checkUpdatesButton"
                title: Texts.checkNow
                onClicked: section.about.checkForUpdates()
            }
        }
        SRow {
            label: Texts.website
            icon: "globe"
            SGhostButton {
                title: Texts.openAction
                systemImage: "arrow.up.right"
                onClicked: section.about.openWebsite()
            }
        }
        SRow {
            label: Texts.iosApp
            sub: "App Store"
            icon: "apple.logo"
            SGhostButton {
                title: Texts.viewAction
                systemImage: "arrow.up.right"
                onClicked: section.about.openAppStorePage()
            }
        }
    }

    Text {
        Layout.maximumWidth: 560
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        text: Texts.aboutDisclaimer
        color: Qt.rgba(1, 1, 1, 0.4)
        font.pixelSize: 12
        lineHeight: 1.15
        wrapMode: Text.Wrap
    }
}
