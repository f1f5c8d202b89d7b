import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Player

// The bottom panel over the picture: elapsed time, seek bar and length;
// below them the volume, the film's badge, year, runtime and title, and the
// toolbar.
ColumnLayout {
    id: panel

    required property MoviePlayerController controller

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 14
        Text {
            objectName: "playerElapsed"
            Layout.preferredWidth: 66
            horizontalAlignment: Text.AlignRight
            text: panel.controller.elapsedText
            font.pixelSize: 13
            font.bold: true
            font.family: "monospace"
            color: Qt.rgba(1, 1, 1, 0.95)
        }
        PlayerSeekBar {
            Layout.fillWidth: true
            controller: panel.controller
        }
        Text {
            objectName: "playerDuration"
            Layout.preferredWidth: 66
            text: panel.controller.durationText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.family: "monospace"
            color: Qt.rgba(1, 1, 1, 0.48)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 18

        PlayerVolumeControl {
            volume: panel.controller.volume
        }

        ColumnLayout {
            Layout.maximumWidth: 560
            spacing: 4
            Row {
                spacing: 8
                FilmBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.movieBadge
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: panel.controller.displayYear
                    font.pixelSize: 11
                    font.bold: true
                    font.family: "monospace"
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: panel.controller.displayRuntime !== ""
                    text: "• " + panel.controller.displayRuntime
                    font.pixelSize: 11
                    font.bold: true
                    font.family: "monospace"
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
            }
            Text {
                objectName: "playerTitle"
                Layout.fillWidth: true
                text: panel.controller.displayTitle
                font.pixelSize: 22
                font.weight: Font.Black
                color: "white"
                elide: Text.ElideRight
            }
        }

        Item { Layout.fillWidth: true }

        Row {
            spacing: 6
            PlayerToolbarButton {
                objectName: "playerTracksButton"
                visible: panel.controller.offersTracks
                symbol: "captions.bubble"
                tooltip: Texts.audioSubtitle
                onClicked: panel.controller.openTrackSelector()
            }
            PlayerToolbarButton {
                objectName: "playerAppearanceButton"
                visible: panel.controller.offersTracks
                symbol: "sun.max"
                tooltip: Texts.appearanceGroup
                onClicked: panel.controller.appearanceTapped()
            }
            PlayerToolbarButton {
                objectName: "playerInfoButton"
                symbol: panel.controller.isFullscreen ? "sidebar.right" : "info.circle"
                tooltip: panel.controller.isFullscreen ? Texts.detailPanelTip : Texts.info
                onClicked: panel.controller.showInformation()
            }
            PlayerToolbarButton {
                symbol: panel.controller.isFullscreen ? "arrow.down.right.and.arrow.up.left"
                                                      : "arrow.up.left.and.arrow.down.right"
                tooltip: Texts.fullscreen
                onClicked: panel.controller.toggleWindowFullScreen()
            }
        }
    }
}
