import QtQuick
import ZumliTV.Playback

// The picture of the libmpv engine, as the player screens embed it. Every
// instance shows the engine's one video view: making an instance moves that
// view into it (out of any other instance, also in another window), so the
// render context is shared by the screens of a window and made anew only
// when the view changes window. The stream keeps playing throughout.
Item {
    id: root

    // The engine whose picture is shown; the shared one unless a test gives one.
    property var service: MPVPlaybackService
    readonly property var videoView: service ? service.sharedVideoView : null

    function adoptView() {
        if (!root.videoView)
            return
        root.videoView.service = root.service
        root.videoView.parent = root
        root.videoView.anchors.fill = root
    }

    onVideoViewChanged: adoptView()
    Component.onCompleted: adoptView()
}
