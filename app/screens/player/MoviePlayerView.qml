import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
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

    // Made the first time it shows; it stays for the next time.
    Loader {
        anchors.fill: parent
        z: 80
        active: false
        readonly property bool wanted: screen.controller.showFullscreenPanel && screen.controller.isFullscreen
        onWantedChanged: if (wanted) active = true
        visible: wanted
        sourceComponent: FullscreenPanelOverlay { controller: screen.controller }
    }

    FloatingMiniPlayerWindow {
        isPresented: screen.controller.isPiPPresented
        onIsPresentedChanged: screen.controller.isPiPPresented = isPresented
        preferredSize: Qt.size(460, 259)
        content: Component {
            MiniPlayerContent { controller: screen.controller }
        }
    }

    // The sheets are made when first asked for and stay made, so the
    // player opens without them.
    Loader {
        active: false
        readonly property bool wanted: screen.controller.showTrackSelector
        onWantedChanged: {
            active = active || wanted
            wanted ? item.open() : item.close()
        }
        sourceComponent: TrackSelectorSheet {
            controller: screen.controller
            accent: Colors.playerAccent
            onClosed: screen.forceActiveFocus()
        }
    }
    Loader {
        active: false
        readonly property bool wanted: screen.controller.showVideoInfo
        onWantedChanged: {
            active = active || wanted
            wanted ? item.open() : item.close()
        }
        sourceComponent: VideoInfoSheet {
            controller: screen.controller
            onClosed: screen.forceActiveFocus()
        }
    }
    Loader {
        active: false
        readonly property bool wanted: screen.controller.showOnlineSubtitleSheet
        onWantedChanged: {
            active = active || wanted
            if (wanted)
                item.openForMovie(screen.movie, screen.controller.rememberedTmdbId)
            else
                item.close()
        }
        sourceComponent: OnlineSubtitleSearchSheet {
            accent: Colors.playerAccent
            onClosed: {
                screen.controller.showOnlineSubtitleSheet = false
                screen.forceActiveFocus()
            }
            onSubtitleDownloaded: (file, label) => screen.controller.loadDownloadedSubtitle(file, label)
        }
    }
}
