import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The main column right of the information panel, top to bottom: the
// next-episode card, overview, details, cast, the seasons with the current
// season's episodes (or the empty state), and the status row.
Column {
    id: main

    required property SeriesDetailController controller
    // The page's scroller, so that episode cards are built only near view.
    property Flickable flickable

    spacing: 40

    SeriesNextEpisodeCard {
        objectName: "seriesNextEpisodeCard"
        width: parent.width
        visible: main.controller.hasResumeTarget
        controller: main.controller
        onClicked: main.controller.playResumeTarget()
    }

    Column {
        objectName: "seriesOverviewSection"
        width: parent.width
        visible: main.controller.seriesOverview !== ""
        spacing: 14
        MacDetailSectionHeading { title: Texts.summary }
        Text {
            width: Math.min(parent.width, 820)
            text: main.controller.seriesOverview
            font.pixelSize: 14
            font.weight: Font.Medium
            color: SeriesText.alpha(DetailStyle.textPrimary, 0.78)
            lineHeight: 1.3
            wrapMode: Text.Wrap
        }
    }

    Column {
        width: parent.width
        visible: main.controller.detailTiles.count > 0
        spacing: 16
        MacDetailSectionHeading { title: Texts.details }
        AdaptiveGrid {
            id: tiles
            objectName: "seriesDetailTiles"
            width: parent.width
            minimumColumn: 210
            maximumColumn: 100000
            columnSpacing: 16
            rowSpacing: 16
            model: main.controller.detailTiles
            delegate: MacDetailInfoTile {
                objectName: "detailTile_" + index
                width: tiles.cellWidth
                label: model.label
                value: model.value
            }
        }
    }

    Column {
        width: parent.width
        visible: main.controller.cast.count > 0
        spacing: 16
        MacDetailSectionHeading {
            title: Texts.cast
            count: main.controller.cast.count
        }
        ListView {
            objectName: "seriesCastRow"
            width: parent.width
            height: 150
            orientation: ListView.Horizontal
            spacing: 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: main.controller.cast
            delegate: MouseArea {
                id: castButton
                required property int index
                required property string name
                required property string subtitle
                required property string imageUrl
                objectName: "seriesCastCard_" + index
                width: castCard.implicitWidth
                height: castCard.implicitHeight + 6
                cursorShape: Qt.PointingHandCursor
                onClicked: main.controller.openPerson(index)
                MacDetailCastCard {
                    id: castCard
                    name: castButton.name
                    subtitle: castButton.subtitle
                    imageURL: castButton.imageUrl
                    accent: Colors.seriesAccent
                }
            }
        }
    }

    Column {
        objectName: "seriesSeasonsArea"
        width: parent.width
        visible: main.controller.seasonCount > 0
        spacing: 22
        MacDetailSectionHeading {
            title: main.controller.seasonsTitle
            count: main.controller.seasonCount
        }
        AdaptiveGrid {
            id: seasonGrid
            objectName: "seriesSeasonGrid"
            width: parent.width
            minimumColumn: 150
            maximumColumn: 100000
            columnSpacing: 12
            rowSpacing: 12
            model: main.controller.seasons
            delegate: MacSeasonButton {
                objectName: "seasonChip_" + index
                width: seasonGrid.cellWidth
                number: model.number
                countText: model.countText
                isSelected: model.selected
                onClicked: main.controller.selectSeason(index)
            }
        }
        Column {
            width: parent.width
            visible: main.controller.hasCurrentSeason
            spacing: 16
            MacDetailSectionHeading {
                objectName: "seriesEpisodesHeading"
                title: main.controller.episodesTitle
                count: main.controller.currentSeasonEpisodeCount
            }
            SeriesEpisodeGrid {
                objectName: "seriesEpisodeGrid"
                width: parent.width
                model: main.controller.episodes
                flickable: main.flickable
                onPlay: (index) => main.controller.playEpisodeAt(index)
            }
        }
    }

    Column {
        objectName: "seriesEmptySeasons"
        width: parent.width
        visible: main.controller.showsEmptySeasons
        topPadding: 44
        bottomPadding: 44
        spacing: 16
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "tv.slash"
            size: 42
            font.bold: true
            color: SeriesText.alpha(DetailStyle.textMuted, 0.55)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Texts.noEpisodesFound
            font.pixelSize: 15
            font.weight: Font.Medium
            color: DetailStyle.textMuted
            wrapMode: Text.Wrap
        }
    }

    Item {
        objectName: "seriesStatusRow"
        width: parent.width
        visible: main.controller.statusMessage !== ""
        height: Math.max(spinnerRow.implicitHeight, failure.implicitHeight)
        Row {
            id: spinnerRow
            visible: main.controller.showsStatusSpinner
            spacing: 10
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                running: spinnerRow.visible
            }
            Text {
                objectName: "seriesStatusText"
                anchors.verticalCenter: parent.verticalCenter
                text: main.controller.statusMessage
                font.pixelSize: 13
                font.weight: Font.Medium
                color: DetailStyle.textMuted
            }
        }
        Text {
            id: failure
            objectName: "seriesTmdbError"
            width: parent.width
            visible: !main.controller.showsStatusSpinner
            text: main.controller.statusMessage
            font.pixelSize: 12
            font.weight: Font.Medium
            color: DetailStyle.textMuted
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
