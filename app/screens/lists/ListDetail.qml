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
    contentHeight: column.implicitHeight + 28 + 132
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    ColumnLayout {
        id: column
        x: flick.sidePadding
        y: 28
        width: flick.width - 2 * flick.sidePadding
        spacing: 34

        ListsPageHeader {
            Layout.fillWidth: true
            onNewList: flick.controller.startNewList()
        }

        ListsNoListsState {
            visible: !flick.controller.hasSelection
            Layout.fillWidth: true
        }

        ColumnLayout {
            visible: flick.controller.hasSelection
            Layout.fillWidth: true
            spacing: 22

            ListHeaderCard {
                Layout.fillWidth: true
                controller: flick.controller
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ListsStatCard {
                    symbol: "film"
                    title: ListsText.pick("Film", "Movie")
                    value: flick.controller.selectedMovieCount
                    accent: flick.accent
                }
                ListsStatCard {
                    symbol: "tv"
                    title: ListsText.pick("Dizi", "Series")
                    value: flick.controller.selectedSeriesCount
                    accent: flick.accent
                }
                ListsStatCard {
                    symbol: "dot.radiowaves.left.and.right"
                    title: ListsText.pick("Kanal", "Channel")
                    value: flick.controller.selectedChannelCount
                    accent: flick.accent
                }
            }

            ColumnLayout {
                visible: flick.controller.selectedItemCount > 0
                Layout.fillWidth: true
                spacing: 30
                ListSection {
                    Layout.fillWidth: true
                    flickable: flick
                    model: flick.controller.movies
                    accent: flick.accent
                    symbol: "film"
                    title: ListsText.pick("Filmler", "Movies")
                    emptyTitle: ListsText.pick("Film yok", "No movies")
                    emptyMessage: ListsText.pick("Bu listeye eklenen filmler burada görünür.",
                                                 "Movies added to this list appear here.")
                    delegate: ListPosterTile {
                        objectName: "listMovieTile"
                        accent: flick.accent
                        fallbackIcon: "film.fill"
                        badge: ListsText.pick("FİLM", "MOVIE")
                        missingTitle: ListsText.pick("Film bulunamadı", "Movie not found")
                        missingIcon: "film"
                        onOpen: flick.controller.openMovie(index)
                        onRemove: flick.controller.removeMovie(index)
                    }
                }
                ListSection {
                    Layout.fillWidth: true
                    flickable: flick
                    model: flick.controller.series
                    accent: flick.accent
                    symbol: "tv"
                    title: ListsText.pick("Diziler", "Series")
                    emptyTitle: ListsText.pick("Dizi yok", "No series")
                    emptyMessage: ListsText.pick("Bu listeye eklenen diziler burada görünür.",
                                                 "Series added to this list appear here.")
                    delegate: ListPosterTile {
                        objectName: "listSeriesTile"
                        accent: flick.accent
                        fallbackIcon: "tv.fill"
                        badge: ListsText.pick("DİZİ", "SERIES")
                        missingTitle: ListsText.pick("Dizi bulunamadı", "Series not found")
                        missingIcon: "tv"
                        onOpen: flick.controller.openSeries(index)
                        onRemove: flick.controller.removeSeries(index)
                    }
                }
                ListSection {
                    Layout.fillWidth: true
                    flickable: flick
                    model: flick.controller.channels
                    accent: flick.accent
                    symbol: "dot.radiowaves.left.and.right"
                    title: ListsText.pick("Canlı TV", "Live TV")
                    emptyTitle: ListsText.pick("Kanal yok", "No channels")
                    emptyMessage: ListsText.pick("Bu listeye eklenen canlı kanallar burada görünür.",
                                                 "Live channels added to this list appear here.")
                    minimumCell: 300
                    maximumCell: 420
                    columnSpacing: 12
                    rowSpacing: 12
                    cellAspect: 0
                    fixedCellHeight: 86
                    delegate: ListChannelTile {
                        objectName: "listChannelTile"
                        accent: flick.accent
                        missingTitle: ListsText.pick("Kanal bulunamadı", "Channel not found")
                        onOpen: flick.controller.openChannel(index)
                        onRemove: flick.controller.removeChannel(index)
                    }
                }
            }

            ListsEmptyListBlock {
                visible: flick.controller.selectedItemCount === 0
                Layout.fillWidth: true
                accent: flick.accent
            }
        }
    }
    }
