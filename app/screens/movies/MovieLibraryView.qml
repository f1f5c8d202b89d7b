import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services

// The films tab: the genre rail on the left and the content column on the
// right over the library background, with the state card over both while
// the films load, after a failed load and when nothing matches.
Item {
    id: screen

    property var navigation
    property bool isPagePresented: false
    readonly property MovieLibraryController controller: MovieLibraryController {
        navigation: screen.navigation ?? null
    }

    objectName: "movieLibrary"
    clip: true

    Component.onCompleted: {
        controller.appear()
        isPagePresented = true
    }

    Rectangle { anchors.fill: parent; color: Colors.themeBackground }
    MovieLibraryBackground { anchors.fill: parent }

    Row {
        id: row
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 104
        opacity: screen.isPagePresented ? 1 : 0
        transform: Translate {
            y: screen.isPagePresented ? 0 : 14
            Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.86 } }
        }
        Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.86 } }

        MovieCategoryRail {
            height: parent.height
            controller: screen.controller
        }
        MovieLibraryContent {
            objectName: "movieContent"
            width: parent.width - 300
            height: parent.height
            controller: screen.controller
        }
    }

    // A film's page is one click away once films show: its compiled form
    // is readied meanwhile, so opening it makes only its objects.
    ComponentPreload {
        source: Qt.resolvedUrl("MovieDetailView.qml")
        active: !screen.controller.panelVisible
        window: screen.Window.window
    }

    Loader {
        anchors.fill: parent
        active: screen.controller.panelVisible
        sourceComponent: MovieLibraryStateView {
            icon: screen.controller.panelIcon
            title: screen.controller.panelTitle
            message: screen.controller.panelMessage
            isLoading: screen.controller.panelKind === "loading"

            Button {
                objectName: "movieRetryButton"
                visible: screen.controller.panelKind === "error"
                text: Texts.retry
                highlighted: true
                tint: MovieStyle.accent
                onClicked: screen.controller.retry()
            }
        }
    }
}
