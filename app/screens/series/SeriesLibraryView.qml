import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Series

// The series tab: the category rail beside the content (featured series,
// header, grid or list of series), over the amber backdrop, with the state
// card centred over everything while loading, failing or empty.
Item {
    id: screen

    property var navigation
    property bool isPagePresented: false

    objectName: "seriesLibrary"

    readonly property SeriesLibraryController controller: SeriesLibraryController {
        navigation: screen.navigation ?? null
        language: LocalizationManager.language
    }

    Component.onCompleted: {
        controller.appear()
        isPagePresented = true
    }

    Rectangle {
        anchors.fill: parent
        color: Colors.themeBackground
    }
    SeriesLibraryBackground { anchors.fill: parent }

    RowLayout {
        id: mainRow
        objectName: "seriesMainRow"
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 104
        spacing: 0
        opacity: screen.isPagePresented ? 1 : 0
        transform: EntranceRise { revealed: screen.isPagePresented; dampingFraction: 0.86 }
        Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.86 } }

        SeriesCategoryRail {
            Layout.preferredWidth: 300
            Layout.fillHeight: true
            controller: screen.controller
        }
        SeriesLibraryContent {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: screen.controller
        }
    }

    SeriesLibraryStateView {
        objectName: "seriesStateCard"
        anchors.fill: parent
        visible: screen.controller.showsCard
        icon: screen.controller.cardIcon
        title: screen.controller.cardTitle
        message: screen.controller.cardMessage
        isLoading: screen.controller.cardSpinner
        showsRetry: screen.controller.cardRetry
        onRetry: screen.controller.retry()
    }
}
