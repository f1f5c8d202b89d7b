import QtQuick
import ZumliTV.Kit
import ZumliTV.Shell

// The window's content once the start-up gates are passed: a full-window
// page (player, person, film or series page) when one is set, else the app
// shell with the selected section; the refreshing overlay above both.
Item {
    id: view

    readonly property alias controller: controller
    readonly property NavigationManager navigation: controller.navigation

    MainNavigationController {
        id: controller
        onPageChanged: {
            view.showPage()
            collector.screenChanged()
        }
        onSectionChanged: collector.screenChanged()
    }

    QuietCollector {
        id: collector
        window: view.Window.window
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.themeBackground
    }

    Loader {
        id: pageLoader
        objectName: "page"
        anchors.fill: parent
        visible: status === Loader.Ready
    }

    Connections {
        target: pageLoader.item
        ignoreUnknownSignals: true
        function onCloseRequested() { controller.closePage() }
    }

    AppShellView {
        id: shell
        anchors.fill: parent
        controller: controller
        active: controller.page === "shell"
        visible: active
    }

    RefreshingOverlayView {
        anchors.fill: parent
    }

    function showPage() {
        if (controller.page === "shell")
            pageLoader.source = ""
        else
            pageLoader.setSource(controller.pageUrl, controller.pageProperties)
    }

    Component.onCompleted: {
        showPage()
        controller.appeared()
    }
}
