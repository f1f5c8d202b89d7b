import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Playback
import ZumliTV.Services
import ZumliTV.LiveTV

// The player's controls over the picture: live badge and buttons on top,
// previous / play-pause / next in the middle, what is on air and the volume
// at the bottom.
Item {
    id: chrome

    property LiveTVPlayerController player
    property string programmeTitle

    signal previousChannel()
    signal nextChannel()
    signal addToList()

    Item {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        height: 34

        LiveTVLiveBadge { anchors.verticalCenter: parent.verticalCenter }
        Rectangle {
            anchors.right: parent.right
            height: 34
            width: controls.implicitWidth + 16
            radius: 9
            color: Qt.rgba(0, 0, 0, 0.38)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
            Row {
                id: controls
                anchors.centerIn: parent
                spacing: 8
                EngineBadgeView { alwaysVisible: true; anchors.verticalCenter: parent.verticalCenter }
                LiveTVChromeButton {
                    objectName: "addToListButton"
                    symbol: "plus"
                    tooltip: Texts.addToList
                    onClicked: chrome.addToList()
                }
                LiveTVChromeButton {
                    objectName: "pipButton"
                    symbol: "pip"
                    tooltip: Texts.pipMode
                    onClicked: chrome.player.togglePictureInPicture()
                }
                LiveTVChromeButton {
                    objectName: "fullscreenButton"
                    symbol: chrome.player.isFullscreenPresented ? "arrow.down.right.and.arrow.up.left"
                                                                : "arrow.up.left.and.arrow.down.right"
                    tooltip: Texts.fullscreen
                    onClicked: chrome.player.toggleFullscreen()
                }
            }
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 18
        LiveTVRoundButton {
            objectName: "previousButton"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.left"
            onClicked: chrome.previousChannel()
        }
        LiveTVRoundButton {
            objectName: "playPauseButton"
            diameter: 74
            symbolSize: 30
            busy: !chrome.player.canTogglePlayback
            symbol: chrome.player.activeEngineIsPlaying ? "pause.fill" : "play.fill"
            onClicked: chrome.player.togglePlayPause()
        }
        LiveTVRoundButton {
            objectName: "nextButton"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.right"
            onClicked: chrome.nextChannel()
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: nowPlaying.implicitHeight

        Column {
            id: nowPlaying
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width - volume.width - 16
            spacing: 5
            Text {
                text: Texts.onAirNowCaption
                font.family: "monospace"
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 1.4
                color: Qt.rgba(1, 1, 1, 0.5)
            }
            Text {
                objectName: "playerTitle"
                width: parent.width
                text: chrome.programmeTitle !== "" ? chrome.programmeTitle : chrome.player.channelName
                font.pixelSize: 16
                font.bold: true
                color: "white"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: chrome.player.channelCategoryName ?? Texts.live
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.55)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Rectangle {
            id: volume
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: volumeRow.implicitWidth + 20
            height: 34
            radius: 9
            color: Qt.rgba(0, 0, 0, 0.36)
            Row {
                id: volumeRow
                anchors.centerIn: parent
                spacing: 10
                SymbolIcon {
                    objectName: "muteButton"
                    anchors.verticalCenter: parent.verticalCenter
                    name: chrome.player.muteSymbol
                    size: 14
                    color: "white"
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: chrome.player.toggleMute()
                    }
                }
                Slider {
                    objectName: "volumeSlider"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 92
                    from: 0
                    to: 1
                    value: chrome.player.volume
                    tint: "white"
                    onMoved: chrome.player.setVolumeLevel(value)
                }
            }
        }
    }
}
