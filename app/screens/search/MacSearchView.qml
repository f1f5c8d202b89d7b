import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Search

// The search section: one field over the active playlist's films, series
// and channels. With nothing typed it suggests terms and shows the first
// films and series; with a text, the count, the scope chips and a section
// per kind (or a panel saying nothing was found).
Item {
    id: screen

    property var navigation
    property bool didReveal: false

    readonly property MacSearchController controller: MacSearchController {
        navigation: screen.navigation ?? null
        turkish: LocalizationManager.language === "tr"
    }
    readonly property bool tr: controller.turkish

    clip: true
    Component.onCompleted: {
        controller.appear()
        didReveal = true
    }
    Component.onDestruction: controller.disappear()

    MacSearchBackground { anchors.fill: parent }

    ScrollView {
        id: scroll
        objectName: "searchScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Item {
            width: scroll.availableWidth
            implicitHeight: content.implicitHeight + 40 + 126

            Column {
                id: content
                x: Math.max(0, (parent.width - width) / 2)
                y: 40 + (screen.didReveal ? 0 : 14)
                width: screen.controller.columnWidth(screen.width)
                spacing: 24
                opacity: screen.didReveal ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 550; easing.type: Easing.OutCubic } }
                Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.88 } }

                SearchBar {
                    width: content.width
                    controller: screen.controller
                }

                // Discovery: suggestions, then the catalogue's first titles.
                Column {
                    visible: screen.controller.discovery
                    width: content.width
                    spacing: 34

                    Column {
                        width: parent.width
                        spacing: 14
                        MacSearchSectionHeader {
                            title: Texts.suggestedSearches
                            count: screen.controller.suggestions.length
                        }
                        Flow {
                            width: parent.width
                            spacing: 9
                            Repeater {
                                model: screen.controller.suggestions
                                SuggestionChip {
                                    required property string modelData
                                    term: modelData
                                    onClicked: screen.controller.chooseSuggestion(modelData)
                                }
                            }
                        }
                    }
                    SearchPosterSection {
                        visible: screen.controller.showsMovies
                        width: parent.width
                        title: Texts.popularMovies
                        count: screen.controller.movieCount
                        controller: screen.controller
                        kind: "movies"
                    }
                    SearchPosterSection {
                        visible: screen.controller.showsSeries
                        width: parent.width
                        title: Texts.featuredSeriesTitle
                        count: screen.controller.seriesCount
                        controller: screen.controller
                        kind: "series"
                    }
                }

                // Results: the count and the scopes, then a section per kind.
                Column {
                    visible: !screen.controller.discovery
                    width: content.width
                    spacing: 24

                    Flow {
                        width: parent.width
                        spacing: 8
                        Text {
                            objectName: "searchCountText"
                            height: 30
                            verticalAlignment: Text.AlignVCenter
                            leftPadding: 2
                            rightPadding: 2
                            text: screen.controller.countText
                            color: Qt.rgba(1, 1, 1, 0.4)
                            font.pixelSize: 11
                            font.bold: true
                            font.family: "monospace"
                            font.letterSpacing: 1.2
                        }
                        Repeater {
                            model: screen.controller.scopes()
                            ScopeChip {
                                required property string modelData
                                objectName: "searchScope_" + modelData
                                title: screen.controller.turkish, screen.controller.scopeTitle(modelData)
                                count: screen.controller.total, screen.controller.countFor(modelData)
                                selected: screen.controller.selectedScope === modelData
                                onClicked: screen.controller.selectedScope = modelData
                            }
                        }
                    }

                    SearchNoResults {
                        objectName: "searchNoResults"
                        visible: screen.controller.showsNoResults
                        width: parent.width
                        turkish: screen.tr
                    }
                    SearchPosterSection {
                        visible: screen.controller.showsMovies
                        width: parent.width
                        title: Texts.movies
                        count: screen.controller.movieCount
                        controller: screen.controller
                        kind: "movies"
                    }
                    SearchPosterSection {
                        visible: screen.controller.showsSeries
                        width: parent.width
                        title: Texts.series
                        count: screen.controller.seriesCount
                        controller: screen.controller
                        kind: "series"
                    }
                    SearchChannelSection {
                        visible: screen.controller.showsChannels
                        width: parent.width
                        title: Texts.channelsTitle
                        count: screen.controller.channelCount
                        controller: screen.controller
                    }
                }
            }
        }
    }
}
