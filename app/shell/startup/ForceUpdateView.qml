import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Startup

// Fills the window while the running version is below the required
// minimum. No way past it: the one button opens the download page.
Rectangle {
    id: screen

    // The version to install, as the remote configuration names it.
    property string version

    color: "black"

    ColumnLayout {
        anchors.fill: parent
        spacing: 24

        Item { Layout.fillHeight: true }

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "arrow.down.app.fill"
            size: 56
            color: Colors.accent500
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: Texts.forceUpdateTitle
            color: "white"
            font.pixelSize: 22
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
        }

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            text: Texts.forceUpdateMessage
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        Text {
            objectName: "forceUpdateVersion"
            Layout.alignment: Qt.AlignHCenter
            text: "v" + screen.version
            color: Qt.rgba(1, 1, 1, 0.4)
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Item { Layout.fillHeight: true }

        Rectangle {
            id: updateButton
            objectName: "forceUpdateButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 32
            Layout.preferredWidth: Math.min(280, screen.width - 64)
            implicitHeight: label.implicitHeight + 24
            radius: 10
            color: "white"
            opacity: tap.pressed ? 0.85 : 1

            Text {
                id: label
                anchors.centerIn: parent
                text: Texts.forceUpdateButton
                color: "black"
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            TapHandler {
                id: tap
                onTapped: Updater.openDownloadPage()
            }
        }
    }
}
