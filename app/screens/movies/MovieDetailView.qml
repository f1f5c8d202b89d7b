import QtQuick
import ZumliTV.Movies
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Details
import ZumliTV.Lists

// The film page: backdrop, poster and facts, the information panel and
// main column, the floating section bar, the back button, the resume
// prompt and the add-to-list sheet.
Item {
    id: page

    property var navigation
    property var movie
    property bool didReveal: false
    readonly property MovieDetailController controller: MovieDetailController {
        navigation: page.navigation ?? null
        movie: page.movie
    }
    readonly property bool turkish: LocalizationManager.language === "tr"

    objectName: "movieDetail"
    clip: true

    Component.onCompleted: {
        controller.appear()
        didReveal = true
    }

    Rectangle { anchors.fill: parent; color: MovieStyle.deep }
    MacDetailBackground { anchors.fill: parent }

    Flickable {
        id: scroller
        objectName: "detailScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: content
            width: scroller.width
            height: hero.height + lower.height + 40 + 110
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
                    url: page.controller.backdropURL
                    fallbackIcon: "film.fill"
                    accent: MovieStyle.accent
                    background: MovieStyle.deep
                }
                // The page's wash and grid run on over the backdrop's fade.
                DetailBackdropBlend {
                    objectName: "movieBackdropBlend"
                    width: parent.width
                    height: 700
                    pageY: scroller.contentY - contentRise.y
                    pageWidth: page.width
                    pageHeight: page.height
                    pageBackground: Component { MacDetailBackground {} }
                }
                Row {
                    x: 40
                    y: 132
                    width: parent.width - 80
                    spacing: 36
                    MacDetailPoster {
                        objectName: "detailPoster"
                        width: 260
                        height: 390
                        url: page.controller.posterURL
                        fallbackIcon: "film.fill"
                        accent: MovieStyle.accent
                    }
                    MovieDetailHeroInfo {
                        y: 22
                        width: parent.width - 260 - 36
                        controller: page.controller
                        onAddToList: listSheet.openForMovie(page.controller.streamId, page.controller.title)
                    }
                }
            }
            // The sections below the header are made over the frames after
            // the first one: the content fades in from transparent, so the
            // page shows at once and they join it while it is still faint.
            Loader {
                id: lower
                objectName: "detailLower"
                x: 40
                y: hero.height + 40
                width: parent.width - 80
                height: item ? item.implicitHeight : 0
                asynchronous: true
                sourceComponent: Row {
                    spacing: 36
                    MovieDetailInfoPanel {
                        width: 260
                        controller: page.controller
                    }
                    MovieDetailMainColumn {
                        width: parent.width - 260 - 36
                        controller: page.controller
                    }
                }
            }
        }
    }

    MacDetailBottomNavigation {
        objectName: "detailBottomBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18
        activeItem: "movies"
        accent: MovieStyle.accent
        onSelected: (item) => page.controller.selectNavigationItem(item)
    }

    DetailBackButton {
        objectName: "detailBack"
        x: 22
        y: 52
        text: Texts.movies
        onClicked: page.controller.back()
    }

    // The resume prompt is made the first time the controller asks for it.
    Loader {
        id: resumePrompt
        active: false
        sourceComponent: Component {
            Item {
                MovieResumeDialog {
                    controller: page.controller
                    Component.onCompleted: {
                        if (page.controller.showResumePrompt)
                            open()
                    }
                }
            }
        }
    }
    Connections {
        target: page.controller
        function onResumeChanged() {
            if (page.controller.showResumePrompt)
                resumePrompt.active = true
        }
    }
    AddToListSheetOnDemand { id: listSheet }
}
