import QtQuick
import ZumliTV.Playback
import ZumliTV.Player

// The picture of the engine `kind` names ("vlc", "mpv", "avplayer"). A new
// `identity` (another address or engine) builds the surface anew; the
// stream goes on playing throughout.
Item {
    id: root

    property string kind: "vlc"
    property string identity

    onIdentityChanged: {
        loader.active = false
        loader.active = identity !== ""
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: root.identity !== ""
        sourceComponent: root.kind === "mpv" ? mpvSurface : root.kind === "avplayer" ? platformSurface : vlcSurface
    }

    Component {
        id: vlcSurface
        VLCVideoPlayerView { fullscreenTrigger: 0 }
    }
    Component {
        id: mpvSurface
        MPVVideoPlayerView {}
    }
    Component {
        id: platformSurface
        MovieVideoPlayer { player: PlaybackService }
    }
}
