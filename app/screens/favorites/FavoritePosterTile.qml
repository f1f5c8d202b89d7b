import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A favourite film or series: the poster with its rating, the heart that
// removes it (and the season badge of a series), the title and meta line.
Item {
    id: tile
    objectName: "favoritePosterTile"

    // The tile's texts as FavoriteRowsModel.at gives them.
    property var entry: ({})
    readonly property string name: entry.name ?? ""
    readonly property string image: entry.image ?? ""
    readonly property string metaLine: entry.metaLine ?? ""
    readonly property string rating: entry.rating ?? ""
    readonly property string seasonBadge: entry.seasonBadge ?? ""
    property string placeholderSymbol: "film.fill"
    property bool turkish: false

    signal open()
    signal remove()

    readonly property bool hovered: hover.hovered

    implicitHeight: poster.height + 10 + titleBlock.implicitHeight

    HoverHandler { id: hover }

    Item {
        id: poster
        width: tile.width
        height: Math.round(tile.width * 1.5)
        scale: tile.hovered ? 1.018 : 1
        Behavior on scale { SpringMotion { response: 0.26; dampingFraction: 0.82 } }

        SoftShadow {
            anchors.fill: parent
            cornerRadius: 10
            color: tile.hovered ? Colors.favoritesAccent : "black"
            strength: tile.hovered ? 0.24 : 0.32
            blur: tile.hovered ? 18 : 12
            offsetY: 10
        }

        // A clip is square: the artwork and what lies over it take the
        // poster's corners themselves.
        Rectangle {
            id: frame
            anchors.fill: parent
            radius: 10
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: "#17212C" }
                GradientStop { position: 1; color: "#090B10" }
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: tile.placeholderSymbol
                size: 38
                color: Qt.rgba(Colors.favoritesAccent.r, Colors.favoritesAccent.g, Colors.favoritesAccent.b, 0.3)
            }
            CachedImage {
                objectName: "favoritePoster"
                anchors.fill: parent
                cornerRadius: 10
                visible: tile.image.length > 0
                source: tile.image
                fillMode: Image.PreserveAspectCrop
                placeholder: Component { Item {} }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                gradient: Gradient {
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.35) }
                }
            }
            Rectangle {
                visible: tile.rating.length > 0
                x: 8
                y: 8
                width: ratingRow.implicitWidth + 14
                height: ratingRow.implicitHeight + 8
                radius: 5
                color: Qt.rgba(0, 0, 0, 0.58)
                Row {
                    id: ratingRow
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIcon { name: "star.fill"; size: 10; color: "white" }
                    Text {
                        text: tile.rating
                        color: "white"
                        font.pixelSize: 10
                        font.bold: true
                        font.family: "monospace"
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                visible: opacity > 0
                opacity: tile.hovered ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Motion.hover } }
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.34)
                Rectangle {
                    anchors.centerIn: parent
                    width: 46
                    height: 46
                    radius: 23
                    color: Colors.favoritesAccent
                    SymbolIcon {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: 1
                        name: "play.fill"
                        size: 18
                        color: "white"
                    }
                }
            }
            TapHandler { onTapped: tile.open() }
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: tile.hovered ? Qt.rgba(Colors.favoritesAccent.r, Colors.favoritesAccent.g,
                                                 Colors.favoritesAccent.b, 0.55)
                                       : Qt.rgba(1, 1, 1, 0.06)
        }

        Column {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            spacing: 6
            Rectangle {
                anchors.right: parent.right
                visible: tile.seasonBadge.length > 0
                width: badge.implicitWidth + 14
                height: badge.implicitHeight + 8
                radius: 5
                color: Qt.rgba(Colors.favoritesAccent.r, Colors.favoritesAccent.g, Colors.favoritesAccent.b, 0.86)
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: tile.seasonBadge
                    color: "white"
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.family: "monospace"
                    font.letterSpacing: 0.5
                }
            }
            AbstractButton {
                objectName: "favoriteRemove"
                anchors.right: parent.right
                width: 28
                height: 28
                onClicked: tile.remove()
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: Texts.removeFromFavoritesTip
                background: Rectangle {
                    radius: 14
                    color: Qt.rgba(0, 0, 0, 0.58)
                    border.width: 1
                    border.color: Qt.rgba(Colors.favoritesAccent.r, Colors.favoritesAccent.g,
                                          Colors.favoritesAccent.b, 0.55)
                }
                contentItem: SymbolIcon {
                    name: "heart.fill"
                    size: 12
                    color: Colors.favoritesAccent
                }
            }
        }
    }

    Column {
        id: titleBlock
        anchors.top: poster.bottom
        anchors.topMargin: 10
        x: 4
        width: tile.width - 8
        spacing: 3
        Text {
            width: parent.width
            text: tile.name
            color: Colors.favoritesTextPrimary
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: tile.metaLine
            color: Colors.favoritesTextSecondary
            font.pixelSize: 11
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        TapHandler { onTapped: tile.open() }
    }
}
