import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Player

// Audio and subtitle tracks of the libvlc engine, the online search row and
// the subtitle size, 400 × 500.
Popup {
    id: sheet

    // A player controller: its `tracks`, its sheet flags and, for the
    // track sheet, openOnlineSubtitleSearch() (film and episode players).
    required property QtObject controller
    readonly property TrackSelectorController tracks: controller.tracks
    // The calling screen's accent: the tick and tint of the current track,
    // the chosen size and the online search row.
    property color accent: Colors.accent500

    objectName: "trackSelectorSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    height: 500
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: controller.showTrackSelector = false
    background: Rectangle { color: Colors.playerSheet; radius: 10 }

    contentItem: ColumnLayout {
        spacing: 0

        PlayerSheetHeader {
            Layout.fillWidth: true
            title: Texts.audioSubtitle
            onCloseClicked: sheet.close()
        }

        TabBar {
            id: tabs
            Layout.fillWidth: true
            Layout.margins: 12
            dark: true
            currentIndex: sheet.tracks.selectedTab === "subtitle" ? 1 : 0
            onCurrentIndexChanged: sheet.tracks.selectedTab = currentIndex === 1 ? "subtitle" : "audio"
            TabButton { objectName: "audioTab"; text: Texts.audioTrack }
            TabButton { objectName: "subtitleTab"; text: Texts.subtitle }
        }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                x: 12
                width: scroll.availableWidth - 24
                spacing: 4

                Text {
                    visible: sheet.tracks.selectedTab === "audio" && sheet.tracks.audioTracks.length === 0
                    text: Texts.noAudioTrack
                    color: "grey"
                    Layout.margins: 8
                }
                Repeater {
                    model: sheet.tracks.selectedTab === "audio" ? sheet.tracks.audioTracks : []
                    TrackRow {
                        required property var modelData
                        Layout.fillWidth: true
                        track: modelData
                        accent: sheet.accent
                        current: modelData.index === sheet.tracks.currentAudioTrackIndex
                        onClicked: sheet.tracks.selectAudioTrack(modelData.index)
                    }
                }

                Text {
                    visible: sheet.tracks.selectedTab === "subtitle" && sheet.tracks.subtitleTracks.length === 0
                    text: Texts.noSubtitleFound
                    color: "grey"
                    Layout.margins: 8
                }
                Repeater {
                    model: sheet.tracks.selectedTab === "subtitle" ? sheet.tracks.subtitleTracks : []
                    TrackRow {
                        required property var modelData
                        Layout.fillWidth: true
                        track: modelData
                        accent: sheet.accent
                        current: modelData.index === sheet.tracks.currentSubtitleTrackIndex
                        onClicked: sheet.tracks.selectSubtitleTrack(modelData.index)
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: sheet.tracks.selectedTab === "subtitle"
                    spacing: 0

                    OnlineSearchRow {
                        Layout.fillWidth: true
                        visible: sheet.tracks.onlineSearchEnabled
                        accent: sheet.accent
                        onClicked: sheet.controller.openOnlineSubtitleSearch()
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        Layout.bottomMargin: 12
                        height: 1
                        color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
                    }
                    SubtitleSizeSection {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        tracks: sheet.tracks
                        accent: sheet.accent
                    }
                }
            }
        }
    }
}
