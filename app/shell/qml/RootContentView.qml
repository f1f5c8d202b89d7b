import QtQuick

// The root of the window's content. The gates (splash, force update,
// onboarding, login) and the main navigation are placed here.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1B1D27" }
            GradientStop { position: 1.0; color: "#0E0F13" }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ZumliTV"
            color: "white"
            font.pixelSize: 48
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "IPTV"
            color: "#8A8FA3"
            font.pixelSize: 18
        }
    }
}
