import QtQuick
import ZumliTV.Kit
import ZumliTV.Shell

// The frame around the section screens: the section fills the window and
// the bottom bar floats over its lower edge, 18 above it, centred. The
// section screen is made anew whenever the shell shows it again. When the
// shell steps aside for a page, the section is kept, hidden, until the
// page's first frame is on screen and only then unloaded: tearing down a
// large screen (a library of thousands of objects) would otherwise come
// before that frame.
Item {
    id: shell

    required property MainNavigationController controller
    property bool active: true

    Rectangle {
        anchors.fill: parent
        color: Colors.shellBackground
    }

    Loader {
        id: section
        objectName: "section"
        anchors.fill: parent
        onLoaded: shell.controller.sectionShown()
    }

    BottomBar {
        id: bottomBar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        navigation: shell.controller.navigation
    }

    // The application menu's button beside the bar, where it covers no
    // content (loaded by address: it belongs to the start-up module).
    Loader {
        objectName: "applicationMenuSlot"
        anchors.left: bottomBar.right
        anchors.leftMargin: 10
        anchors.verticalCenter: bottomBar.verticalCenter
        source: "qrc:/qt/qml/ZumliTV/Startup/ApplicationMenuButton.qml"
    }

    NextFrameWatch {
        id: sectionRelease
        window: shell.Window.window
        onFrameShown: section.source = ""
    }

    Connections {
        target: shell.controller
        function onSectionChanged() { shell.showSection() }
    }

    onActiveChanged: showSection()
    Component.onCompleted: showSection()

    function showSection() {
        if (!active) {
            sectionRelease.arm()
            return
        }
        if (sectionRelease.armed) {
            // Back before the page showed: the kept section is replaced too.
            sectionRelease.disarm()
            section.source = ""
        }
        section.setSource(controller.sectionUrl, controller.sectionProperties)
    }
}
