import QtQuick
import ZumliTV.Playback

// The picture of the engine the coordinator names (libvlc's while none is
// active). A new channel, address or engine makes a new surface; with no
// identity there is none.
Item {
    id: surface

    property string kind: "vlc"
    property string identity

    Repeater {
        model: [surface.identity]
        Loader {
            required property string modelData
            width: surface.width
            height: surface.height
            objectName: "surface-" + modelData
            active: modelData !== ""
            sourceComponent: surface.kind === "avplayer" ? platformView : surface.kind === "mpv" ? mpvView : vlcView
        }
    }
    Component { id: platformView; CustomVideoPlayer { player: PlaybackService } }
    Component { id: mpvView; MPVVideoPlayerView {} }
    Component { id: vlcView; VLCVideoPlayerView {} }
}
