import QtQuick
import ZumliTV.Movies
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Details

// One film of the grid: a 2:3 poster with rating badge and heart that lifts
// and shows a play overlay under the pointer, over the title and summary.
Item {
    id: tile

    required property int index
    required property var movie
    required property string name
    required property string metaLine
    required property string poster
    required property string ratingText
    required property bool isFavorite
    property real tileWidth: 170
    signal open(int index)
    signal shown(int index)

    readonly property bool isHovered: hover.hovered
    property bool wasHovered: false

    objectName: "posterTile_" + index
    width: GridView.view ? GridView.view.cellWidth : tileWidth
    height: GridView.view ? GridView.view.cellHeight : column.implicitHeight
    Component.onCompleted: shown(index)
    onIsHoveredChanged: wasHovered = true

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: tile.tileWidth
        spacing: 10

        Item {
            id: posterBlock
            width: parent.width
            height: width * 1.5
            scale: tile.isHovered ? 1.018 : 1
            Behavior on scale { SpringMotion { response: 0.26; dampingFraction: 0.82 } }

            HoverHandler { id: hover }

            SoftShadow {
                cornerRadius: 10
                blur: tile.isHovered ? 18 : 12
                offsetY: 10
                color: tile.isHovered ? MovieStyle.accent : "black"
                strength: tile.isHovered ? 0.24 : 0.32
            }
            // Every layer is rounded by itself (the poster is cut with
            // transparent corners), so the page shows at the corners.
            Item {
                anchors.fill: parent

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    visible: !image.ready
                    gradient: Gradient {
                        orientation: Gradient.Vertical
                        GradientStop { position: 0; color: "#17212C" }
                        GradientStop { position: 1; color: "#090B10" }
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "film.fill"
                        size: 38
                        color: MovieStyle.accentAt(0.30)
                    }
                }
                CachedImage {
                    id: image
                    objectName: "tilePoster"
                    anchors.fill: parent
                    source: tile.poster
                    fillMode: Image.PreserveAspectCrop
                    cornerRadius: 10
                    placeholder: null
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    gradient: Gradient {
                        GradientStop { position: 0.5; color: "transparent" }
                        GradientStop { position: 1.0; color: MovieStyle.black(0.35) }
                    }
                }
                Rectangle {
                    objectName: "ratingBadge"
                    visible: tile.ratingText !== ""
                    x: 8; y: 8
                    width: ratingRow.implicitWidth + 14
                    height: ratingRow.implicitHeight + 8
                    radius: 5
                    color: MovieStyle.black(0.58)
                    Row {
                        id: ratingRow
                        anchors.centerIn: parent
                        spacing: 4
                        SymbolIcon { name: "star.fill"; size: 10; color: "white" }
                        Text {
                            text: tile.ratingText
                            font.pixelSize: 10
                            font.weight: Font.Bold
                            font.family: "monospace"
                            color: "white"
                        }
                    }
                }
                // The play overlay is made the first time the pointer comes
                // over the tile (fading in from transparent) and kept.
                Loader {
                    anchors.fill: parent
                    active: tile.wasHovered
                    sourceComponent: Item {
                        property bool made: false
                        opacity: made && tile.isHovered ? 1 : 0
                        visible: opacity > 0
                        Component.onCompleted: made = true
                        Behavior on opacity { NumberAnimation { duration: Motion.hover } }
                        Rectangle { anchors.fill: parent; radius: 10; color: MovieStyle.black(0.34) }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 46; height: 46; radius: 23
                            color: MovieStyle.accent
                            SymbolIcon {
                                anchors.centerIn: parent
                                anchors.horizontalCenterOffset: 1
                                name: "play.fill"
                                size: 18
                                color: "white"
                            }
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: tile.open(tile.index)
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: 1
                border.color: tile.isHovered ? MovieStyle.accentAt(0.55) : MovieStyle.white(0.06)
            }
            CardHeartButton {
                id: tileHeart
                objectName: "tileHeart"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                width: 28
                height: 28
                glyphSize: 12
                ringOpacity: 0.14
                accent: MovieStyle.accent
                isFavorite: tile.isFavorite
                onClicked: FavoriteMarks.change(tileHeart, () => FavoriteMarks.toggleMovie(tile.movie, tile.isFavorite))
            }
        }
        Column {
            width: parent.width
            spacing: 3
            leftPadding: 4
            rightPadding: 4
            Text {
                width: parent.width - 8
                text: tile.name
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: MovieStyle.textPrimary
            }
            Text {
                width: parent.width - 8
                text: tile.metaLine
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
                color: MovieStyle.textMuted
            }
        }
    }
    MouseArea {
        x: column.x
        y: column.y + posterBlock.height + 10
        width: column.width
        height: column.height - posterBlock.height - 10
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.open(tile.index)
    }
}
