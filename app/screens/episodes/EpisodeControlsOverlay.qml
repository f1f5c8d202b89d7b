import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Playback
import ZumliTV.Player
import ZumliTV.Episodes

// The top bar (back, engine badge, mini player, side panel) and the bottom
// bar (time, seek bar, volume, titles, next episode, tracks, dimming,
// information or episode list, full screen). Fades with showControls.
Item {
    id: overlay

    required property EpisodePlayerController controller

    objectName: "episodeControls"
    opacity: controller.showControls ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 26
        anchors.rightMargin: 26
        anchors.topMargin: 22
        anchors.bottomMargin: 22

        RowLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 10

            EpisodeBackButton {
                onClicked: overlay.controller.close()
            }
            Item { Layout.fillWidth: true }
            EngineBadgeView {
                Layout.alignment: Qt.AlignVCenter
                alwaysVisible: true
            }
            PlayerToolbarButton {
                symbol: "pip"
                tooltip: Texts.pipMode
                onClicked: overlay.controller.togglePictureInPicture()
            }
            EpisodePanelButton {
                visible: !overlay.controller.isFullscreen
                shown: overlay.controller.showSidebar
                onClicked: overlay.controller.toggleSidebar()
            }
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Text {
                Layout.preferredWidth: 66
                horizontalAlignment: Text.AlignRight
                text: overlay.controller.elapsedText
                font.family: "monospace"
                font.pixelSize: 13
                font.bold: true
                color: Qt.rgba(1, 1, 1, 0.95)
            }
            EpisodeSeekBar {
                Layout.fillWidth: true
                controller: overlay.controller
            }
            Text {
                Layout.preferredWidth: 66
                text: overlay.controller.durationText
                font.family: "monospace"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.48)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 18

            PlayerVolumeControl {
                Layout.alignment: Qt.AlignVCenter
                volume: overlay.controller.volume
                tint: Colors.episodeAccent
            }
            EpisodeTitleBlock {
                Layout.maximumWidth: 620
                Layout.fillWidth: true
                controller: overlay.controller
            }
            Item { Layout.fillWidth: true }
            Row {
                spacing: 6
                EpisodeNextButton {
                    visible: overlay.controller.hasNextEpisode
                    onClicked: overlay.controller.playNextEpisode()
                }
                PlayerToolbarButton {
                    visible: overlay.controller.offersTracks
                    symbol: "captions.bubble"
                    tooltip: Texts.audioSubtitle
                    onClicked: overlay.controller.openTrackSelector()
                }
                PlayerToolbarButton {
                    visible: overlay.controller.offersTracks
                    symbol: "sun.max"
                    tooltip: Texts.appearanceGroup
                    onClicked: overlay.controller.cycleVideoDim()
                }
                PlayerToolbarButton {
                    symbol: overlay.controller.isFullscreen ? "list.bullet.rectangle" : "info.circle"
                    tooltip: overlay.controller.isFullscreen ? Texts.episodes : Texts.info
                    onClicked: overlay.controller.showInformation()
                }
                PlayerToolbarButton {
                    symbol: overlay.controller.isFullscreen ? "arrow.down.right.and.arrow.up.left"
                                                            : "arrow.up.left.and.arrow.down.right"
                    tooltip: Texts.fullscreen
                    onClicked: overlay.controller.toggleWindowFullScreen()
                }
            }
        }
    }
}
