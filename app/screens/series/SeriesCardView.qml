import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// One series among search results: poster with a bottom shade, rating,
// heart, title and year; a play veil and an accent frame on hover. A click
// opens the series page; the heart toggles the favourite only.
Item {
    id: card

    property var series
    property var navigation
    property color accent: Colors.seriesAccent
    property bool isFavorite: false

    readonly property var facts: SeriesCardFacts.facts(series)
    readonly property bool isHovered: hover.hovered

    implicitWidth: 180
    implicitHeight: width * 1.5
    Component.onCompleted: isFavorite = SeriesCardFacts.isFavorite(series)
    HoverHandler { id: hover }

    // The card is cut to its rectangle after its shadow: the shadow shows
    // only at the corners, outside the rounded outline, never around it.
    Item {
        objectName: "seriesCardShadowClip"
        anchors.fill: parent
        clip: true
        SoftShadow {
            cornerRadius: 12
            offsetY: card.isHovered ? 8 : 5
            blur: card.isHovered ? 16 : 10
            color: card.isHovered ? card.accent : "black"
            strength: card.isHovered ? 0.28 : 0.32
        }
    }

    // Every layer is rounded by itself (the artwork is cut with transparent
    // corners), so whatever lies behind the card shows at its corners.
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        clip: true
        color: Colors.themeCard

        SeriesArtworkImage {
            id: poster
            objectName: "seriesCardPoster"
            anchors.fill: parent
            cornerRadius: 12
            source: card.facts.poster
            visible: !zoomed.visible
            opacity: card.isHovered ? 1 : 0.9
            Behavior on opacity { SpringMotion { response: 0.3; dampingFraction: 0.75 } }
            placeholder: Component {
                Rectangle {
                    radius: 12
                    color: Colors.themeCard
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "tv.and.mediabox"; size: 32
                        color: SeriesText.alpha(Colors.themeTextMuted, 0.4)
                    }
                }
            }
        }
        // On hover the picture grows inside the rounded outline.
        RoundedZoomImage {
            id: zoomed
            objectName: "seriesCardZoom"
            anchors.fill: parent
            radius: 12
            source: poster.picture
            visible: ready && zoom > 1
            opacity: poster.opacity
            zoom: card.isHovered ? 1.02 : 1
            Behavior on zoom { SpringMotion { response: 0.3; dampingFraction: 0.75 } }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 100
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
            }
        }
        Rectangle {
            x: 10; y: 10
            visible: card.facts.rating.length > 0
            width: ratingRow.implicitWidth + 16
            height: ratingRow.implicitHeight + 10
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.58)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
            Row {
                id: ratingRow
                anchors.centerIn: parent
                spacing: 4
                SymbolIcon { name: "star.fill"; size: 10; font.bold: true; color: "white" }
                Text { text: card.facts.rating; font.pixelSize: 11; font.bold: true; color: "white" }
            }
        }
        Item {
            anchors.fill: parent
            opacity: card.isHovered ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Rectangle { anchors.fill: parent; radius: 12; color: Qt.rgba(0, 0, 0, 0.5) }
            Rectangle {
                anchors.centerIn: parent
                width: 56; height: 56; radius: 28
                color: card.accent
                SymbolIcon {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 2
                    name: "play.fill"; size: 24; color: "white"
                }
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            spacing: 4
            Text {
                width: parent.width
                text: card.facts.name
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13; font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                visible: card.facts.year.length > 0
                text: card.facts.year
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: card.isHovered ? 1.5 : 1
        border.color: card.isHovered ? SeriesText.alpha(card.accent, 0.55) : Qt.rgba(1, 1, 1, 0.06)
    }

    MouseArea {
        objectName: "seriesCardOpen"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (card.navigation) card.navigation.presentedSeries = card.series
    }
    SeriesFavoriteButton {
        id: heart
        objectName: "seriesCardHeart"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        diameter: 30
        glyphSize: 13
        isFavorite: card.isFavorite
        onClicked: card.isFavorite = FavoriteMarks.change(heart, () => SeriesCardFacts.toggleFavorite(card.series, card.isFavorite))
    }
}
