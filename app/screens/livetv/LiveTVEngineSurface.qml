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
            // Made between frames: a video surface sets up the media
            // framework's drawing context as it joins the window, which
            // holds the main thread for tens of milliseconds; the rest of
            // the screen is drawn first.
            asynchronous: true
            sourceComponent: surface.kind === "avplayer" ? platformView : surface.kind === "mpv" ? mpvView : vlcView
        }
    }
    Component { id: platformView; CustomVideoPlayer { player: PlaybackService } }
    Component { id: mpvView; MPVVideoPlayerView {} }
    Component { id: vlcView; VLCVideoPlayerView {} }
}
