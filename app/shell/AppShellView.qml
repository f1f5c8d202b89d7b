import QtQuick
import ZumliTV.Kit
import ZumliTV.Shell

// The frame around the section screens: the section fills the window and
// the bottom bar floats over its lower edge, 18 above it, centred. Each
// section screen is loaded into a slot of its own the first time it is
// shown and kept there, hidden, while another section or a page is shown,
// as the controller decides; the slot on screen is named "section". A slot
// the controller releases is hidden at once and destroyed only once the
// next frame is on screen: tearing down a large screen (a library of
// thousands of objects) would otherwise come before that frame. A kept
// screen with a function shownAgain() is told when it comes back; one
// shown on another tab is given it through showTab(tab).
Item {
    id: shell

    required property MainNavigationController controller
    property bool active: true

    // Slot name -> its Loader.
    property var slots: ({})
    property var released: []

    Rectangle {
        anchors.fill: parent
        color: Colors.shellBackground
    }

    Item {
        id: screens
        objectName: "sectionSlots"
        anchors.fill: parent
    }

    Component {
        id: slotComponent
        Loader {
            anchors.fill: parent
            onLoaded: shell.controller.sectionShown()
        }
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
        id: releaseWatch
        window: shell.Window.window
        onFrameShown: {
            for (const loader of shell.released)
                loader.destroy()
            shell.released = []
        }
    }

    Connections {
        target: shell.controller
        function onSectionsReleased(names) {
            for (const name of names)
                shell.release(name)
        }
        function onSectionToShow(name, fresh, newTab) { shell.show(name, fresh, newTab) }
    }

    Component.onCompleted: show(controller.sectionSlot, true, false)

    function release(name) {
        const loader = slots[name]
        if (!loader)
            return
        delete slots[name]
        loader.visible = false
        loader.objectName = "releasedSection"
        released = released.concat([loader])
        releaseWatch.arm()
    }

    function show(name, fresh, newTab) {
        if (fresh)
            release(name)
        for (const other in slots) {
            slots[other].visible = false
            slots[other].objectName = "keptSection"
        }
        let loader = slots[name]
        if (loader) {
            loader.visible = true
            loader.objectName = "section"
            controller.sectionShown()
            if (newTab && loader.item)
                loader.item.showTab(controller.sectionProperties.tab)
            if (loader.item && typeof loader.item.shownAgain === "function")
                loader.item.shownAgain()
            return
        }
        loader = slotComponent.createObject(screens, { objectName: "section" })
        slots[name] = loader
        loader.setSource(controller.sectionUrl, controller.sectionProperties)
    }
}
