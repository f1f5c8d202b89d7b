import QtQuick
import ZumliTV.Kit
import ZumliTV.Shell

// The frame around the section screens: the section fills the window and
// the bottom bar floats over its lower edge, 18 above it, centred. The
// section screen is made anew whenever the shell shows it again.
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
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        navigation: shell.controller.navigation
    }

    Connections {
        target: shell.controller
        function onSectionChanged() { shell.showSection() }
    }

    onActiveChanged: showSection()
    Component.onCompleted: showSection()

    function showSection() {
        if (!active)
            section.source = ""
        else
            section.setSource(controller.sectionUrl, controller.sectionProperties)
    }
}
