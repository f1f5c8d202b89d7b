import QtQuick
import ZumliTV.Kit
import ZumliTV.Services

// Dims the window and shows a small animated card while the catalogue is
// downloaded again; shows the running stage and leaves when the run ends.
// Takes no room and no clicks while no refresh runs.
Item {
    id: overlay

    // The refresh manager it follows (isRefreshing, currentTask).
    property QtObject manager: AutoRefreshManager
    readonly property bool shown: manager.isRefreshing

    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Motion.overlay; easing.type: Easing.InOutQuad } }

    // Backdrop: swallows clicks while shown.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.75)
        MouseArea {
            anchors.fill: parent
            enabled: overlay.shown
            hoverEnabled: true
        }
    }

    Rectangle {
        id: card
        objectName: "refreshCard"
        anchors.centerIn: parent
        width: content.implicitWidth + 80
        height: content.implicitHeight + 80
        radius: 20
        color: Qt.rgba(0.16, 0.17, 0.21, 0.72)
        border.color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 1

        Column {
            id: content
            anchors.centerIn: parent
            spacing: 20

            Item {
                id: logoGroup
                anchors.horizontalCenter: parent.horizontalCenter
                width: 110 * 1.1
                height: 110 * 1.1
                property real pulse: 1.0

                SequentialAnimation on pulse {
                    running: overlay.shown && logoGroup.EndlessMotion.lookedAt
                    loops: Animation.Infinite
                    NumberAnimation { from: 1.0; to: 1.1; duration: 1400; easing.type: Easing.InOutQuad }
                    NumberAnimation { from: 1.1; to: 1.0; duration: 1400; easing.type: Easing.InOutQuad }
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 110; height: 110; radius: 55
                    color: "transparent"
                    border.color: Qt.rgba(1, 1, 1, 0.15)
                    border.width: 2
                    scale: logoGroup.pulse
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 90; height: 90; radius: 45
                    color: "transparent"
                    border.color: Qt.rgba(1, 1, 1, 0.3)
                    border.width: 2
                    scale: logoGroup.pulse
                }
                ZumliLogo {
                    anchors.centerIn: parent
                    width: 70
                    height: 70
                }
            }

            Text {
                objectName: "refreshTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Texts.refreshingTitle
                color: "white"
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }

            Text {
                objectName: "refreshStage"
                anchors.horizontalCenter: parent.horizontalCenter
                text: overlay.manager.currentTask
                visible: opacity > 0
                opacity: text.length > 0 ? 1 : 0
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
                Behavior on opacity { NumberAnimation { duration: Motion.fade; easing.type: Easing.InOutQuad } }
            }

            // Shimmer bar: a highlight sweeping over a 200 x 3 track.
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 3
                clip: true

                Rectangle {
                    anchors.fill: parent
                    radius: 1.5
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
                Rectangle {
                    id: highlight
                    width: 80
                    height: 3
                    radius: 1.5
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: "transparent" }
                        GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.6) }
                        GradientStop { position: 1.0; color: "transparent" }
                    }
                    NumberAnimation on x {
                        running: overlay.shown && logoGroup.EndlessMotion.lookedAt
                        from: -200
                        to: 200
                        duration: 1200
                        loops: Animation.Infinite
                    }
                }
            }
        }
    }
}
