import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// The right-hand side of the lists screen: the page header, then the shown
// list (header card, counters, its three sections) or the no-lists state.
Flickable {
    id: flick

    required property MacListsController controller
    readonly property real sidePadding: width < 680 ? 18 : 30
    readonly property color accent: controller.selectedAccent

    objectName: "listDetailScroll"
    clip: true
    contentWidth: width
    contentHeight: column.height + 28 + 132
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    // Plain columns of given widths: what the grids lay out depends on the
    // width alone, and their heights only flow up.
    Column {
        id: column
        x: flick.sidePadding
        y: 28
        width: flick.width - 2 * flick.sidePadding
        spacing: 34

        ListsPageHeader {
            width: column.width
            onNewList: flick.controller.startNewList()
        }

        ListsNoListsState {
            visible: !flick.controller.hasSelection
            width: column.width
        }

        Column {
            id: selection
            visible: flick.controller.hasSelection
            width: column.width
            spacing: 22

            ListHeaderCard {
                width: selection.width
                controller: flick.controller
            }
            RowLayout {
                width: selection.width
                spacing: 12
                ListsStatCard {
                    symbol: "film"
                    title: Texts.movieKind
                    value: flick.controller.selectedMovieCount
                    accent: flick.accent
                }
                ListsStatCard {
                    symbol: "tv"
                    title: Texts.seriesKind
                    value: flick.controller.selectedSeriesCount
                    accent: flick.accent
                }
                ListsStatCard {
                    symbol: "dot.radiowaves.left.and.right"
                    title: Texts.channel
                    value: flick.controller.selectedChannelCount
                    accent: flick.accent
                }
            }

            Column {
                id: sections
                visible: flick.controller.selectedItemCount > 0
                width: selection.width
                spacing: 30
                // Where the sections start in the page.
                readonly property real topInPage: column.y + selection.y + y

                ListSection {
                    width: sections.width
                    flickable: flick
                    topInPage: sections.topInPage + y
                    model: flick.controller.movies
                    accent: flick.accent
                    symbol: "film"
                    title: Texts.movies
                    emptyTitle: Texts.noMovies
                    emptyMessage: Texts.listMoviesHint
                    delegate: ListPosterTile {
                        objectName: "listMovieTile"
                        accent: flick.accent
                        fallbackIcon: "film.fill"
                        badge: Texts.movieCaption
                        missingTitle: Texts.movieNotFound
                        missingIcon: "film"
                        onOpen: flick.controller.openMovie(index)
                        onRemove: flick.controller.removeMovie(index)
                    }
                }
                ListSection {
                    width: sections.width
                    flickable: flick
                    topInPage: sections.topInPage + y
                    model: flick.controller.series
                    accent: flick.accent
                    symbol: "tv"
                    title: Texts.series
                    emptyTitle: Texts.noSeries
                    emptyMessage: Texts.listSeriesHint
                    delegate: ListPosterTile {
                        objectName: "listSeriesTile"
                        accent: flick.accent
                        fallbackIcon: "tv.fill"
                        badge: Texts.seriesLabel
                        missingTitle: Texts.seriesNotFound
                        missingIcon: "tv"
                        onOpen: flick.controller.openSeries(index)
                        onRemove: flick.controller.removeSeries(index)
                    }
                }
                ListSection {
                    width: sections.width
                    flickable: flick
                    topInPage: sections.topInPage + y
                    model: flick.controller.channels
                    accent: flick.accent
                    symbol: "dot.radiowaves.left.and.right"
                    title: Texts.liveTV
                    emptyTitle: Texts.noChannels
                    emptyMessage: Texts.listChannelsHint
                    minimumCell: 300
                    maximumCell: 420
                    columnSpacing: 12
                    rowSpacing: 12
                    cellAspect: 0
                    fixedCellHeight: 86
                    delegate: ListChannelTile {
                        objectName: "listChannelTile"
                        accent: flick.accent
                        missingTitle: Texts.channelNotFound
                        onOpen: flick.controller.openChannel(index)
                        onRemove: flick.controller.removeChannel(index)
                    }
                }
            }

            ListsEmptyListBlock {
                visible: flick.controller.selectedItemCount === 0
                width: selection.width
                accent: flick.accent
            }
        }
    }
}
