import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// The active playlist's profile and the two switches that live only on
// this screen.
SGroupCard {
    id: section

    required property SettingsController controller
    readonly property bool tr: controller.turkish

    title: Texts.profile

    Item {
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight + 32
        SRowHairline {}
        RowLayout {
            id: header
            anchors.fill: parent
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            anchors.topMargin: 16
            anchors.bottomMargin: 16
            spacing: 14
            Rectangle {
                width: 48
                height: 48
                radius: 24
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: "#22B8D4" }
                    GradientStop { position: 0.5; color: "#3B82F6" }
                    GradientStop { position: 1.0; color: "#7C3AED" }
                }
                Text {
                    anchors.centerIn: parent
                    text: section.controller.profileInitial
                    color: "white"
                    font.pixelSize: 18
                    font.weight: Font.Black
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5
                Text {
                    objectName: "profileName"
                    text: section.controller.profileName
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    text: section.controller.profileSummary
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    elide: Text.ElideMiddle
                }
            }
        }
    }
    SRow {
        label: Texts.favoritesHistory
        sub: Texts.favoritesHistoryDescription
        icon: "icloud.and.arrow.up"
        SToggle {
            checked: section.controller.accountSyncEnabled
            onToggled: value => section.controller.accountSyncEnabled = value
        }
    }
    SRow {
        label: Texts.rememberSession
        sub: Texts.rememberSessionDescription
        icon: "person.crop.circle.badge.checkmark"
        SToggle {
            checked: section.controller.rememberSessionEnabled
            onToggled: value => section.controller.rememberSessionEnabled = value
        }
    }
}
