import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Services
import ZumliTV.Series

// One poster of the grid: artwork with rating, season badge, heart and a
// play veil on hover; title and summary line below. A click opens it.
Item {
    id: tile

    required property SeriesLibraryController controller
    required property int index
    required property string name
    required property string poster
    required property string rating
    required property string badge
    required property string metaLine

    property bool isFavorite: false
    readonly property bool isHovered: hover.hovered

    objectName: "seriesTile_" + index
    implicitHeight: column.implicitHeight
    Component.onCompleted: {
        isFavorite = controller.isFavorite(index)
        controller.seriesShown(index)
    }
    Connections {
        target: StorageService
        function onFavoritesVersionChanged() { tile.isFavorite = tile.controller.isFavorite(tile.index) }
    }
    HoverHandler { id: hover }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 10

        Item {
            id: artworkBlock
            Layout.fillWidth: true
            Layout.preferredHeight: width * 1.5
            scale: tile.isHovered ? 1.018 : 1
            Behavior on scale { SpringMotion { response: 0.26; dampingFraction: 0.82 } }

            SoftShadow {
                cornerRadius: 10
                offsetY: 10
                blur: tile.isHovered ? 18 : 12
                color: tile.isHovered ? Colors.seriesAccent : "black"
                strength: tile.isHovered ? 0.24 : 0.32
            }

            // Every layer is rounded by itself (the artwork is cut with
            // transparent corners), so the page shows at the corners.
            Item {
                id: poster
                anchors.fill: parent

                SeriesArtworkImage {
                    objectName: "seriesTileArtwork"
                    anchors.fill: parent
                    cornerRadius: 10
                    source: tile.poster
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    gradient: Gradient {
                        GradientStop { position: 0.5; color: "transparent" }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.35) }
                    }
                }
                SeriesRatingBadge {
                    x: 8; y: 8
                    visible: tile.rating.length > 0
                    text: tile.rating
                }
                Item {
                    anchors.fill: parent
                    opacity: tile.isHovered ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Motion.fade } }
                    Rectangle { anchors.fill: parent; radius: 10; color: Qt.rgba(0, 0, 0, 0.34) }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 46; height: 46; radius: 23
                        color: Colors.seriesAccent
                        SymbolIcon {
                            anchors.centerIn: parent
                            anchors.horizontalCenterOffset: 1
                            name: "play.fill"; size: 18; font.bold: true; color: "white"
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: tile.controller.openSeries(tile.index)
                }
            }
            Rectangle {
                anchors.fill: poster
                radius: 10
                color: "transparent"
                border.width: 1
                border.color: tile.isHovered ? SeriesText.alpha(Colors.seriesAccent, 0.55) : Qt.rgba(1, 1, 1, 0.06)
            }

            Column {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                spacing: 6
                Rectangle {
                    anchors.right: parent.right
                    width: badgeText.implicitWidth + 14
                    height: badgeText.implicitHeight + 8
                    radius: 5
                    color: SeriesText.alpha(Colors.seriesAccent, 0.86)
                    Text {
                        id: badgeText
                        objectName: "seriesTileBadge"
                        anchors.centerIn: parent
                        text: tile.badge
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.family: "monospace"
                        font.letterSpacing: 0.5
                        color: "white"
                    }
                }
                SeriesFavoriteButton {
                    id: tileHeart
                    anchors.right: parent.right
                    isFavorite: tile.isFavorite
                    onClicked: tile.isFavorite = FavoriteMarks.change(tileHeart, () => tile.controller.toggleFavorite(tile.index, tile.isFavorite))
                }
            }
        }

        MouseArea {
            Layout.fillWidth: true
            implicitHeight: titles.implicitHeight
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.controller.openSeries(tile.index)
            ColumnLayout {
                id: titles
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 3
                Text {
                    Layout.fillWidth: true
                    text: tile.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: DetailStyle.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: tile.metaLine
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: DetailStyle.textMuted
                }
            }
        }
    }
}
