import QtQuick
import ZumliTV.Kit
import ZumliTV.Startup

// The animated logo laid over the window at start. `finished` comes once,
// 3 s after the splash is first shown; the owner then fades it out.
Rectangle {
    id: splash

    signal finished()

    property real logoScale: 0.6
    property real logoOpacity: 0
    property real glowOpacity: 0
    property real glowScale: 0.8
    property real textOpacity: 0
    property real textOffset: 15
    // Read once when built: the splash does not follow later changes.
    readonly property color accent: Colors.accent500
    readonly property string subtitle: Texts.splashSubtitle
    // The glow, the logo and the subtitle are all transparent when the
    // splash first shows: the owner sets this once that first frame is on
    // screen, and they are made then (their image, path and font loading
    // would otherwise delay the window's first frame).
    property bool artworkShown: true

    implicitWidth: 960
    implicitHeight: 620
    // Until the first frame is on screen the window clears to black behind
    // an empty splash (the owner sees to it): a first frame with nothing to
    // draw needs no shader, which a software renderer is slow to build.
    color: artworkShown ? "black" : "transparent"

    SplashTimer {
        id: timer
        onFinished: splash.finished()
    }

    // Loaded by its address: naming it here would load its modules (shapes,
    // the logo's image) before the first frame.
    Loader {
        objectName: "splashArtwork"
        anchors.fill: parent
        active: splash.artworkShown
        Component.onCompleted: setSource("SplashArtwork.qml", { "splash": splash })
    }

    ParallelAnimation {
        id: entrance
        ParallelAnimation {
            NumberAnimation { target: splash; property: "logoOpacity"; to: 1; duration: 600; easing.type: Easing.OutQuad }
            NumberAnimation { target: splash; property: "logoScale"; to: 1.0; duration: 600; easing.type: Easing.OutQuad }
        }
        SequentialAnimation {
            PauseAnimation { duration: 200 }
            ParallelAnimation {
                NumberAnimation { target: splash; property: "glowOpacity"; to: 1; duration: 800; easing.type: Easing.OutQuad }
                NumberAnimation { target: splash; property: "glowScale"; to: 1.1; duration: 800; easing.type: Easing.OutQuad }
            }
        }
        SequentialAnimation {
            PauseAnimation { duration: 400 }
            ParallelAnimation {
                NumberAnimation { target: splash; property: "textOpacity"; to: 1; duration: 500; easing.type: Easing.OutQuad }
                NumberAnimation { target: splash; property: "textOffset"; to: 0; duration: 500; easing.type: Easing.OutQuad }
            }
        }
        SequentialAnimation {
            PauseAnimation { duration: 800 }
            ScriptAction { script: breathing.start() }
        }
    }

    // From 0.8 s on the glow breathes until the splash is removed.
    SequentialAnimation {
        id: breathing
        loops: Animation.Infinite
        ParallelAnimation {
            NumberAnimation { target: splash; property: "glowScale"; to: 1.3; duration: 1200; easing.type: Easing.InOutQuad }
            NumberAnimation { target: splash; property: "glowOpacity"; to: 0.6; duration: 1200; easing.type: Easing.InOutQuad }
        }
        ParallelAnimation {
            NumberAnimation { target: splash; property: "glowScale"; to: 1.1; duration: 1200; easing.type: Easing.InOutQuad }
            NumberAnimation { target: splash; property: "glowOpacity"; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
        }
    }

    Component.onCompleted: {
        entrance.start()
        timer.start()
    }
}
