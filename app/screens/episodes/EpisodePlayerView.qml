import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Playback
import ZumliTV.Player
import ZumliTV.Episodes

// The episode player: the video stage beside the series side panel (over
// the picture in full screen), the floating mini player and the three
// sheets. Every decision is the controller's; this file lays out.
FocusScope {
    id: view

    property var navigation
    property var episode
    property var season
    property var series

    readonly property EpisodePlayerController controller: EpisodePlayerController {
        navigation: view.navigation ?? null
        episode: view.episode
        season: view.season
        series: view.series
    }
    readonly property bool panelBeside: controller.showSidebar && !controller.isFullscreen

    objectName: "episodePlayerView"
    focus: true
    Keys.onPressed: event => event.accepted = view.controller.handleKey(event.key, event.text)
    Component.onCompleted: {
        controller.start()
        forceActiveFocus()
    }
    Component.onDestruction: controller.leave()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    EpisodeVideoStage {
        id: stage
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width - sidePanel.shownWidth
        controller: view.controller
    }

    EpisodeSidePanelFrame {
        id: sidePanel
        readonly property real shownWidth: view.panelBeside ? width : 0
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 360
        x: view.panelBeside ? parent.width - width : parent.width
        visible: x < parent.width
        controller: view.controller
        Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }
    }

    // Made the first time full screen asks for it; it stays for the next time.
    Loader {
        anchors.fill: parent
        z: 80
        active: false
        readonly property bool wanted: view.controller.showFullscreenPanel && view.controller.isFullscreen
        onWantedChanged: if (wanted) active = true
        sourceComponent: EpisodeFullscreenPanel { controller: view.controller }
    }

    FloatingMiniPlayerWindow {
        width: 0
        height: 0
        isPresented: view.controller.isPiPPresented
        onIsPresentedChanged: view.controller.isPiPPresented = isPresented
        preferredSize: Qt.size(460, 259)
        content: Component {
            EpisodeMiniPlayerContent { controller: view.controller }
        }
    }

    // The sheets are made when first asked for and stay made, so the
    // player opens without them.
    Loader {
        active: false
        readonly property bool wanted: view.controller.showTrackSelector
        onWantedChanged: {
            active = active || wanted
            wanted ? item.open() : item.close()
        }
        sourceComponent: TrackSelectorSheet {
            controller: view.controller
            accent: Colors.episodeAccent
            onClosed: view.forceActiveFocus()
        }
    }
    Loader {
        active: false
        readonly property bool wanted: view.controller.showVideoInfo
        onWantedChanged: {
            active = active || wanted
            wanted ? item.open() : item.close()
        }
        sourceComponent: VideoInfoSheet {
            controller: view.controller
            onClosed: view.forceActiveFocus()
        }
    }
    Loader {
        active: false
        readonly property bool wanted: view.controller.showOnlineSubtitleSheet
        onWantedChanged: {
            active = active || wanted
            if (wanted)
                item.openForEpisode(view.controller.seriesName, view.controller.subtitleSeriesTmdbId,
                                    view.controller.seasonNumber, view.controller.episodeNumber)
            else
                item.close()
        }
        sourceComponent: OnlineSubtitleSearchSheet {
            accent: Colors.episodeAccent
            onSubtitleDownloaded: (file, label) => view.controller.loadDownloadedSubtitle(file, label)
            onClosed: {
                view.controller.showOnlineSubtitleSheet = false
                view.forceActiveFocus()
            }
        }
    }
}
