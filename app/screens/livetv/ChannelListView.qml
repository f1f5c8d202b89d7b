import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Shell
import ZumliTV.Lists
import ZumliTV.LiveTV

// The live TV screen: the category rail, the channel column and the
// selected channel's detail column over the screen's backdrop, with a
// state card while the channels load, fail or are missing. Hidden, it
// leaves the screen (its channel stops) and keeps what it shows; shown
// again, it comes on screen as it was left.
Item {
    id: root

    property NavigationManager navigation
    readonly property LiveTVScreenController controller: LiveTVScreenController {
        navigation: root.navigation
    }
    readonly property bool tr: LocalizationManager.language === "tr"

    // The shell keeps the screen while another section or a page is shown.
    Component.onCompleted: controller.appear()
    Component.onDestruction: controller.disappear()
    onVisibleChanged: visible ? controller.appear() : controller.disappear()

    Rectangle { anchors.fill: parent; color: Colors.themeBackground }
    LiveTVBackground { anchors.fill: parent }

    Row {
        id: columns
        objectName: "liveTVColumns"
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 104
        opacity: root.controller.isPagePresented ? 1 : 0
        transform: Translate { y: root.controller.isPagePresented ? 0 : 14; Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.86 } } }
        Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.86 } }

        LiveTVCategoryRail {
            objectName: "categoryRail"
            height: parent.height
            rows: root.controller.categoryRows
            onCategorySelected: categoryId => root.controller.selectCategory(categoryId)
            onGuideSelected: root.controller.openGuide()
        }
        LiveTVChannelColumn {
            objectName: "channelColumn"
            height: parent.height
            rows: root.controller.channelRows
            title: root.controller.columnTitle !== "" ? root.controller.columnTitle : Texts.allChannels
            totalCount: root.controller.viewModel.totalChannelCount
            isLoadingNextPage: root.controller.viewModel.isLoadingNextPage
            onChannelSelected: channelId => root.controller.selectChannel(channelId)
            onRowShown: channelId => root.controller.rowShown(channelId)
        }
        LiveTVDetailColumn {
            objectName: "detailColumn"
            width: parent.width - 300 - 360
            height: parent.height
            controller: root.controller
        }
    }

    LiveTVStateView {
        objectName: "stateOverlay"
        anchors.fill: parent
        visible: root.controller.overlay !== ""
        isLoading: root.controller.overlay === "loading"
        icon: root.controller.overlay === "loading" ? "dot.radiowaves.left.and.right"
            : root.controller.overlay === "error" ? "exclamationmark.triangle.fill" : "tv.slash.fill"
        title: root.controller.overlay === "loading" ? Texts.channelsLoading
             : root.controller.overlay === "error" ? Texts.error : Texts.channelNotFound
        message: root.controller.overlay === "loading" ? Texts.preparingChannelIndex
               : root.controller.overlay === "error" ? root.controller.viewModel.errorMessage
               : Texts.noChannelsInThisCategory
        Button {
            objectName: "retryButton"
            visible: root.controller.overlay === "error"
            text: Texts.retry
            highlighted: true
            onClicked: root.controller.retry()
        }
    }

    MacAddToListSheet {
        id: listSheet
        onClosed: root.controller.closeListSheet()
    }
    Connections {
        target: root.controller
        function onStateChanged() {
            if (root.controller.listSheetChannelId !== "" && !listSheet.opened)
                listSheet.openForChannel(root.controller.listSheetChannelId, root.controller.listSheetChannelName)
        }
    }
}
