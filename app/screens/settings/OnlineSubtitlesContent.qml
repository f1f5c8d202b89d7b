import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The online-subtitles switch and, while it is on, the OpenSubtitles
// account: the login form or the connected user with the daily allowance.
ColumnLayout {
    id: content

    required property SettingsController controller
    readonly property OpenSubtitlesAccount account: controller.account

    Layout.fillWidth: true
    spacing: 0

    SRow {
        label: Texts.onlineSubtitles
        sub: Texts.onlineSubtitlesDesc
        icon: "globe"
        SToggle {
            objectName: "onlineSubtitlesToggle"
            checked: content.controller.values.onlineSubtitlesEnabled
            onToggled: value => content.controller.values.onlineSubtitlesEnabled = value
        }
    }

    Item {
        Layout.fillWidth: true
        visible: content.controller.values.onlineSubtitlesEnabled
        implicitHeight: block.implicitHeight + 28
        SRowHairline {}

        ColumnLayout {
            id: block
            x: 22
            y: 14
            width: parent.width - 44
            spacing: 12

            // Connected.
            RowLayout {
                Layout.fillWidth: true
                visible: content.account.isConnected
                spacing: 8
                SymbolIcon { name: "checkmark.circle.fill"; size: 15; color: "#34C759" }
                Text { text: Texts.connectedAs; color: Colors.settingsCardTextMuted; font.pixelSize: 12 }
                Text {
                    objectName: "connectedUser"
                    text: content.account.connectedUsername
                    color: Colors.settingsCardText
                    font.pixelSize: 14
                }
                Item { Layout.fillWidth: true }
                Text {
                    visible: content.account.allowedDownloads.length > 0
                    text: Texts.counted(Number(content.account.allowedDownloads), "downloadsPerDay", Texts.downloadsPerDay)
                    color: Colors.settingsCardTextMuted
                    font.pixelSize: 12
                }
                Rectangle {
                    implicitWidth: logoutText.implicitWidth + 28
                    implicitHeight: logoutText.implicitHeight + 12
                    radius: 6
                    color: Qt.rgba(1, 0.23, 0.19, 0.1)
                    Text {
                        id: logoutText
                        anchors.centerIn: parent
                        text: Texts.logout
                        color: "#FF3B30"
                        font.pixelSize: 14
                    }
                    MouseArea {
                        objectName: "logoutButton"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: content.account.logout()
                    }
                }
            }

            // The login form.
            ColumnLayout {
                Layout.fillWidth: true
                visible: !content.account.isConnected
                spacing: 10
                Text { text: Texts.openSubtitlesAccount; color: Colors.settingsCardText; font.pixelSize: 14 }
                Text {
                    Layout.fillWidth: true
                    text: Texts.loginIncreasesQuota
                    color: Colors.settingsCardTextMuted
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                TextField {
                    objectName: "openSubtitlesUsername"
                    Layout.fillWidth: true
                    borderColor: Colors.settingsCardBorder
                    color: Colors.settingsTextPrimary
                    placeholderTextColor: Colors.settingsTextSecondary
                    placeholderText: Texts.username
                    text: content.account.username
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onTextEdited: content.account.username = text
                }
                TextField {
                    objectName: "openSubtitlesPassword"
                    Layout.fillWidth: true
                    borderColor: Colors.settingsCardBorder
                    color: Colors.settingsTextPrimary
                    placeholderTextColor: Colors.settingsTextSecondary
                    placeholderText: Texts.password
                    echoMode: TextInput.Password
                    text: content.account.password
                    onTextEdited: content.account.password = text
                }
                Text {
                    Layout.fillWidth: true
                    visible: content.account.hasLoginError
                    text: content.account.loginError
                    color: "#FF3B30"
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "openSubtitlesLogin"
                    Layout.fillWidth: true
                    enabled: content.account.canLogin
                    topPadding: 6
                    bottomPadding: 6
                    text: Texts.login
                    onClicked: content.account.login()
                    // The settings cards are dark in both themes.
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        BusyIndicator {
                            visible: content.account.loggingIn
                            running: visible
                            tint: Colors.settingsTextPrimary
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                        }
                        Text {
                            objectName: "openSubtitlesLoginLabel"
                            text: Texts.login
                            color: Colors.settingsTextPrimary
                            opacity: content.account.canLogin ? 1 : 0.5
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
    }
}
