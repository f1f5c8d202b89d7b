import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Shell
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

    // Built once the first frame (the splash alone) is on screen.
    Loader {
        id: content
        objectName: "gatedContent"
        anchors.fill: parent
        active: gates.hasAppeared
        sourceComponent: {
            switch (gates.gate) {
            case "forceUpdate": return forceUpdate
            case "onboarding": return onboarding
            case "mainNavigation": return mainNavigation
            default: return login
            }
        }
    }

    Component {
        id: forceUpdate
        ForceUpdateView { version: gates.updateVersion }
    }
    Component {
        id: onboarding
        OnboardingView {}
    }
    Component {
        id: login
        LoginView { onSucceeded: gates.loginSucceeded() }
    }
    Component {
        id: mainNavigation
        MainNavigationView {}
    }

    Loader {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        z: 1
        active: opacity > 0
        opacity: gates.showSplash ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.OutQuad } }
        sourceComponent: SplashScreenView { onFinished: gates.finishSplash() }
    }

    ApplicationMenu {
        z: 2
        anchors { left: parent.left; top: parent.top; margins: 6 }
    }

    AlertDialog {
        objectName: "optionalUpdateAlert"
        shown: gates.showOptionalUpdate
        title: Texts.optionalUpdateTitle
        message: Texts.optionalUpdateMessage
        acceptText: Texts.forceUpdateButton
        acceptName: "optionalUpdateButton"
        rejectText: Texts.optionalUpdateLater
        rejectName: "optionalUpdateLaterButton"
        onAccepted: Updater.openDownloadPage()
        onClosed: gates.dismissOptionalUpdate()
    }
}
