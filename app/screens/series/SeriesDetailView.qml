import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Details
import ZumliTV.Lists
import ZumliTV.Series

// The series page: backdrop, poster and facts with the actions, the
// information panel beside the main column (next episode, overview,
// details, cast, seasons and episodes), the back button, the bottom bar and
// the add-to-list sheet.
Item {
    id: page

    property var navigation
    property var series
    property bool didReveal: false
    readonly property SeriesDetailController controller: SeriesDetailController {
        navigation: page.navigation ?? null
        series: page.series
        language: LocalizationManager.language
    }

    objectName: "seriesDetail"
    clip: true

    Component.onCompleted: {
        controller.appear()
        didReveal = true
    }

    SeriesDetailBackground { anchors.fill: parent }

    Flickable {
        id: scroller
        objectName: "seriesDetailScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: content
            width: scroller.width
            height: lower.y + lower.height + 110
            opacity: page.didReveal ? 1 : 0
            transform: Translate {
                id: contentRise
                y: page.didReveal ? 0 : 16
                Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.88 } }
            }
            Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.88 } }

            Item {
                id: hero
                width: parent.width
                height: 520

                MacDetailBackdrop {
                    width: parent.width
                    height: 700
                    url: page.controller.backdropUrl
                    fallbackIcon: "play.tv.fill"
                    accent: Colors.seriesAccent
                    background: Colors.seriesBackground
                }
                // The page's wash and grid run on over the backdrop's fade.
                SeriesBackdropBlend {
                    width: parent.width
                    height: 700
                    pageY: scroller.contentY - contentRise.y
                    pageWidth: page.width
                    pageHeight: page.height
                }
                Row {
                    x: 40
                    y: 132
                    width: parent.width - 80
                    spacing: 36
                    MacDetailPoster {
                        objectName: "seriesDetailPoster"
                        width: 260
                        height: 390
                        url: page.controller.posterUrl
                        fallbackIcon: "play.tv.fill"
                        accent: Colors.seriesAccent
                    }
                    SeriesDetailHeroColumn {
                        y: 22
                        width: parent.width - 260 - 36
                        controller: page.controller
                        onAddToList: listSheet.openForSeries(page.controller.streamId, page.controller.seriesName)
                    }
                }
            }
            Row {
                id: lower
                x: 40
                y: hero.height + 40
                width: parent.width - 80
                spacing: 36
                SeriesDetailInfoPanel {
                    width: 260
                    controller: page.controller
                }
                SeriesDetailMainColumn {
                    width: parent.width - 260 - 36
                    controller: page.controller
                    flickable: scroller
                }
            }
        }
    }

    MacDetailBottomNavigation {
        objectName: "seriesDetailBottomBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        activeItem: "series"
        accent: Colors.seriesAccent
        onSelected: (item) => page.controller.selectTab(item)
    }

    SeriesBackButton {
        objectName: "seriesDetailBack"
        x: 22
        y: 52
        onClicked: page.controller.dismiss()
    }

    AddToListSheetOnDemand { id: listSheet }
}
