import QtQuick
import QtQuick.Layouts
import ZumliTV.Playback
import ZumliTV.Player

// The film player: the picture with its controls and the side panel beside
// it, the detail panel over the picture in full screen, the floating mini
// player, the track, video information and online subtitle sheets. Every
// decision is the controller's; the view lays out and forwards input.
Item {
    id: screen

    required property var navigation
    required property var movie

    readonly property MoviePlayerController controller: MoviePlayerController {
        navigation: screen.navigation
        movie: screen.movie
    }

    objectName: "moviePlayerView"
    focus: true
    Keys.onPressed: event => { event.accepted = controller.handleKey(event.key, event.text) }

    Component.onCompleted: {
        controller.start()
        forceActiveFocus()
    }
    Component.onDestruction: controller.leave()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        PlayerVideoArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: screen.controller
        }
        PlayerSidePanelContainer {
            objectName: "playerSidePanel"
            Layout.fillHeight: true
            Layout.preferredWidth: 360
            visible: screen.controller.showSidebar && !screen.controller.isFullscreen
            controller: screen.controller
        }
    }

    FullscreenPanelOverlay {
        anchors.fill: parent
        z: 80
        visible: screen.controller.showFullscreenPanel && screen.controller.isFullscreen
        controller: screen.controller
    }

    FloatingMiniPlayerWindow {
        isPresented: screen.controller.isPiPPresented
        onIsPresentedChanged: screen.controller.isPiPPresented = isPresented
        preferredSize: Qt.size(460, 259)
        content: Component {
            MiniPlayerContent { controller: screen.controller }
        }
    }

    TrackSelectorSheet {
        controller: screen.controller
        readonly property bool wanted: screen.controller.showTrackSelector
        onWantedChanged: wanted ? open() : close()
        onClosed: screen.forceActiveFocus()
    }
    VideoInfoSheet {
        controller: screen.controller
        readonly property bool wanted: screen.controller.showVideoInfo
        onWantedChanged: wanted ? open() : close()
        onClosed: screen.forceActiveFocus()
    }
    OnlineSubtitleSearchSheet {
        id: subtitleSheet
        readonly property bool wanted: screen.controller.showOnlineSubtitleSheet
        onWantedChanged: {
            if (wanted)
                openForMovie(screen.movie, screen.controller.rememberedTmdbId)
            else
                close()
        }
        onClosed: {
            screen.controller.showOnlineSubtitleSheet = false
            screen.forceActiveFocus()
        }
        onSubtitleDownloaded: (file, label) => screen.controller.loadDownloadedSubtitle(file, label)
    }
}
