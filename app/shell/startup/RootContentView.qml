import QtQuick
import ZumliTV.Startup

// The window's content: the force-update screen, the onboarding, the login
// or the main navigation (RootContentController decides), the splash over
// them for its time, the offer of an available update, and the application
// menu.
Item {
    id: root
    objectName: "rootContentView"

    RootContentController {
        id: gates
        // Once the window has shown its first frame: nothing reaches the
        // network before the user sees the window.
        window: root.Window.window
    }

    // Built once the first frame (the splash alone) is on screen. Each view
    // is loaded by its address: naming the views here would load all of
    // them, the main navigation with every screen, before the first frame.
    Loader {
        id: content
        objectName: "gatedContent"
        anchors.fill: parent
        active: gates.hasAppeared
        source: {
            switch (gates.gate) {
            case "forceUpdate": return "ForceUpdateView.qml"
            case "onboarding": return "OnboardingView.qml"
            case "mainNavigation": return "qrc:/qt/qml/ZumliTV/Shell/MainNavigationView.qml"
            default: return "LoginView.qml"
            }
        }
        // The force-update screen names the version to install. Given once
        // that screen is the loaded one: while the gate changes, the loader
        // may still hold the previous view, which has no version.
        onLoaded: {
            if (gates.gate === "forceUpdate")
                item.version = Qt.binding(() => gates.updateVersion)
        }
    }
    Connections {
        target: gates.gate === "login" ? content.item : null
        // While the gate changes the loader may still hold the previous view.
        ignoreUnknownSignals: true
        function onSucceeded() { gates.loginSucceeded() }
    }

    // The window is black under the splash until its first frame is on
    // screen; the splash draws its own black from the next frame on.
    Binding {
        target: root.Window.window
        property: "color"
        value: "black"
        when: gates.showSplash && !gates.hasAppeared
    }

    Loader {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        z: 1
        active: opacity > 0
        opacity: gates.showSplash ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.OutQuad } }
        onActiveChanged: if (!active) gates.splashRemoved()
        sourceComponent: SplashScreenView {
            artworkShown: gates.hasAppeared
            onFinished: gates.finishSplash()
        }
    }

    // The menu and the update offer, made once the first frame is on
    // screen (loaded by address, so that their modules are not loaded
    // before it).
    Loader {
        objectName: "rootOverlays"
        anchors.fill: parent
        z: 2
        active: gates.hasAppeared
        source: "RootOverlays.qml"
        onLoaded: item.gates = gates
    }
}
