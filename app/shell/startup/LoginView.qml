import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Startup

// Adds the first playlist: an Xtream Codes account or an M3U link. The left
// half welcomes, the right half holds the form; `succeeded` comes once the
// playlist is saved and active.
Rectangle {
    id: screen
    objectName: "loginView"

    signal succeeded()

    color: Colors.themeBackground

    LoginController {
        id: login
        onSucceeded: screen.succeeded()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // ---- left: welcome ----
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            id: welcome
            color: "transparent"

            // From the top-leading to the bottom-trailing corner.
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeWidth: -1
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0; x2: welcome.width; y2: welcome.height
                        GradientStop { position: 0.0; color: Colors.accent500 }
                        GradientStop { position: 1.0; color: Qt.rgba(Colors.accent600.r, Colors.accent600.g, Colors.accent600.b, 0.8) }
                    }
                    startX: 0; startY: 0
                    PathLine { x: welcome.width; y: 0 }
                    PathLine { x: welcome.width; y: welcome.height }
                    PathLine { x: 0; y: welcome.height }
                    PathLine { x: 0; y: 0 }
                }
            }

            ColumnLayout {
                anchors { fill: parent; margins: 40 }
                spacing: 0

                Item { Layout.fillHeight: true }

                ColumnLayout {
                    spacing: 20
                    Layout.fillWidth: true

                    Rectangle {
                        width: 72
                        height: 72
                        radius: 16
                        color: Qt.rgba(0, 0, 0, 0.18)
                        ZumliLogo { anchors.fill: parent; anchors.margins: 4 }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.connectToFun
                        color: "white"
                        font.pixelSize: 32
                        font.weight: Font.Bold
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.loginDescription
                        color: Qt.rgba(1, 1, 1, 0.75)
                        font.pixelSize: 15
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 19 + 4
                        wrapMode: Text.WordWrap
                    }
                }

                Item { Layout.fillHeight: true }

                Column {
                    spacing: 16
                    LoginFeatureRow { symbol: "play.tv.fill"; title: Texts.liveTV; description: Texts.liveTVFeatureDesc }
                    LoginFeatureRow { symbol: "film.fill"; title: Texts.moviesTitle; description: Texts.moviesFeatureDesc }
                    LoginFeatureRow { symbol: "lock.shield.fill"; title: Texts.secureConnection; description: Texts.secureConnectionDesc }
                }

                Item { Layout.fillHeight: true }
            }
        }

        // ---- right: the form ----
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Colors.themeCard

            ColumnLayout {
                anchors { left: parent.left; right: parent.right; margins: 40; verticalCenter: parent.verticalCenter }
                spacing: 24

                Column {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        text: Texts.addPlaylistTitle
                        color: Colors.themeTextPrimary
                        font.pixelSize: 24
                        font.weight: Font.Bold
                    }
                    Text {
                        text: login.selectedMethod === "m3u" ? Texts.enterM3UInfo : Texts.enterXtreamInfo
                        color: Colors.themeTextMuted
                        font.pixelSize: 13
                    }
                }

                Row {
                    spacing: 8
                    MethodChip {
                        objectName: "loginMethodXtream"
                        symbol: "server.rack"
                        label: Texts.apiLogin
                        selected: login.selectedMethod === "xtreamCodes"
                        onClicked: login.selectMethod("xtreamCodes")
                    }
                    MethodChip {
                        objectName: "loginMethodM3U"
                        symbol: "link"
                        label: Texts.m3uLink
                        selected: login.selectedMethod === "m3u"
                        onClicked: login.selectMethod("m3u")
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 14

                    LoginField {
                        Layout.fillWidth: true
                        inputName: "loginNameField"
                        symbol: "tag"
                        placeholder: Texts.playlistName
                        value: login.playlistName
                        onEdited: text => login.playlistName = text
                    }
                    LoginField {
                        Layout.fillWidth: true
                        visible: login.selectedMethod === "m3u"
                        inputName: "loginM3UField"
                        symbol: "link"
                        placeholder: "http://provider.example/playlist.m3u"
                        value: login.m3uLink
                        onEdited: text => login.m3uLink = text
                    }
                    LoginField {
                        Layout.fillWidth: true
                        visible: login.selectedMethod === "xtreamCodes"
                        inputName: "loginServerField"
                        symbol: "globe"
                        placeholder: "http://provider.example:8080"
                        value: login.serverURL
                        onEdited: text => login.serverURL = text
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: login.selectedMethod === "xtreamCodes"
                        spacing: 10
                        LoginField {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            inputName: "loginUsernameField"
                            symbol: "person"
                            placeholder: Texts.username
                            value: login.username
                            onEdited: text => login.username = text
                        }
                        LoginField {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            inputName: "loginPasswordField"
                            symbol: "lock"
                            secret: true
                            placeholder: Texts.password
                            value: login.password
                            onEdited: text => login.password = text
                        }
                    }
                }

                Rectangle {
                    objectName: "loginSubmitButton"
                    Layout.fillWidth: true
                    implicitHeight: submitLabel.implicitHeight + 28
                    radius: 12
                    opacity: login.isLoading ? 0.7 : 1
                    enabled: !login.isLoading
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: Colors.accent500 }
                        GradientStop { position: 1.0; color: Colors.accent600 }
                    }

                    Row {
                        id: submitLabel
                        anchors.centerIn: parent
                        spacing: 8
                        BusyIndicator {
                            visible: login.isLoading
                            running: login.isLoading
                            width: 20
                            height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            tint: "white"
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.right.circle.fill"
                            size: 16
                            color: "white"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Texts.connectAndAdd
                            color: "white"
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                    }

                    TapHandler { onTapped: login.submit() }
                }
            }
        }
    }

    AlertDialog {
        objectName: "loginErrorAlert"
        shown: login.showError
        title: Texts.error
        message: login.alertMessage
        rejectText: Texts.ok
        rejectName: "loginErrorOkButton"
        onClosed: login.dismissError()
    }
}
