import QtQuick
import ZumliTV.Playback
import ZumliTV.Player

// The picture of the engine `kind` names ("vlc", "mpv", "avplayer"). A new
// `identity` (another address or engine) builds the surface anew; the
// stream goes on playing throughout. An empty identity (no engine has the
// stream yet) shows no surface.
//
// The new surface is made before the old one goes, so the picture passes
// straight from one to the other: libmpv's one view moves between them
// without leaving the window and keeps its render context. For the same
// reason libmpv's surface stays, hidden, while the identity is empty, until
// the next surface takes the view over.
Item {
    id: root

    property string kind: "vlc"
    property string identity

    // The loader of the surface made last (hidden while the identity is
    // empty), or none, and the identity it was made for.
    property Loader latest: null
    property string latestIdentity

    function rebuild() {
        const previous = root.latest
        if (previous && previous.visible && previous.kind === root.kind && root.identity === root.latestIdentity)
            return
        if (root.identity === "") {
            if (previous && previous.kind === "mpv") {
                previous.visible = false
            } else if (previous) {
                previous.active = false
                root.latest = null
            }
            return
        }
        const next = previous === first ? second : first
        next.kind = root.kind
        next.visible = true
        next.active = true
        root.latest = next
        root.latestIdentity = root.identity
        if (previous)
            previous.active = false
    }

    // The identity and the kind change together, in either order: the
    // surface is made once both have.
    onIdentityChanged: Qt.callLater(rebuild)
    onKindChanged: Qt.callLater(rebuild)
    Component.onCompleted: rebuild()

    Loader {
        id: first
        property string kind
        anchors.fill: parent
        active: false
        sourceComponent: kind === "mpv" ? mpvSurface : kind === "avplayer" ? platformSurface : vlcSurface
    }
    Loader {
        id: second
        property string kind
        anchors.fill: parent
        active: false
        sourceComponent: kind === "mpv" ? mpvSurface : kind === "avplayer" ? platformSurface : vlcSurface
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
