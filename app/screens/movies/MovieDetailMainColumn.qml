import QtQuick
import ZumliTV.Movies
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Details

// The main column below the header: overview, details grid, cast row and
// the TMDB status line.
Column {
    id: main

    property MovieDetailController controller
    readonly property int tileColumns: Math.max(1, Math.floor((width + 16) / 226))
    readonly property real tileWidth: (width - 16 * (tileColumns - 1)) / tileColumns

    spacing: 40

    Column {
        width: parent.width
        visible: main.controller.overview !== ""
        spacing: 14
        MacDetailSectionHeading { title: Texts.summary }
        Text {
            width: Math.min(parent.width, 820)
            text: main.controller.overview
            font.pixelSize: 14
            font.weight: Font.Medium
            color: MovieStyle.primaryAt(0.78)
            lineHeight: 1.3
            wrapMode: Text.WordWrap
        }
    }
    Column {
        width: parent.width
        visible: main.controller.infoTiles.length > 0
        spacing: 16
        MacDetailSectionHeading { title: Texts.details }
        Flow {
            objectName: "detailTiles"
            width: parent.width
            spacing: 16
            Repeater {
                model: main.controller.infoTiles
                delegate: MacDetailInfoTile {
                    required property var modelData
                    width: main.tileWidth
                    label: modelData.label
                    value: modelData.value
                }
            }
        }
    }
    Column {
        width: parent.width
        visible: main.controller.cast.length > 0
        spacing: 16
        MacDetailSectionHeading {
            title: Texts.cast
            count: main.controller.cast.length
        }
        ListView {
            objectName: "castRow"
            width: parent.width
            height: 150
            orientation: ListView.Horizontal
            spacing: 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: main.controller.cast
            delegate: MouseArea {
                required property int index
                required property var modelData
                objectName: "castCard_" + index
                width: castCard.implicitWidth
                height: castCard.implicitHeight + 6
                cursorShape: Qt.PointingHandCursor
                onClicked: main.controller.openCastMember(index)
                MacDetailCastCard {
                    id: castCard
                    name: modelData.name
                    subtitle: modelData.character
                    imageURL: modelData.profileURL
                    accent: MovieStyle.accent
                }
            }
        }
    }
    Item {
        width: parent.width
        height: loadingRow.visible ? loadingRow.height + 4 : (errorText.visible ? errorText.height : 0)
        Row {
            id: loadingRow
            y: 4
            visible: main.controller.isLoadingTMDB
            spacing: 10
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                running: parent.visible
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.movieInfoLoading
                font.pixelSize: 13
                font.weight: Font.Medium
                color: MovieStyle.textMuted
            }
        }
        Text {
            id: errorText
            objectName: "detailTmdbError"
            width: parent.width
            visible: !main.controller.isLoadingTMDB && main.controller.tmdbError !== ""
            text: main.controller.tmdbError
            font.pixelSize: 12
            font.weight: Font.Medium
            color: MovieStyle.textMuted
            wrapMode: Text.WordWrap
            maximumLineCount: 2
        }
    }
}
