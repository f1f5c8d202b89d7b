import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Details

// A film of the search results: poster with rating, title, year and running
// time, favourite heart and watch progress. The caller sets the width (the
// card is 1.5 times as high) and its own click action; the heart takes its
// own clicks. Favourite and progress are read each time the card is made.
Item {
    id: card

    property var movie
    readonly property var facts: CardFacts.movie(movie)
    readonly property color accent: Colors.accent500
    property bool isFavorite: false
    property real progress: -1
    readonly property bool isHovered: hover.hovered

    implicitWidth: 180
    implicitHeight: width * 1.5

    function refreshFromStore() {
        isFavorite = FavoriteMarks.isFavoriteMovie(movie)
        progress = FavoriteMarks.movieProgress(movie)
    }
    Component.onCompleted: refreshFromStore()
    onMovieChanged: refreshFromStore()

    HoverHandler { id: hover }

    // The card is cut to its rectangle after its shadow: the shadow shows
    // only at the corners, outside the rounded outline, never around it.
    Item {
        objectName: "movieCardShadowClip"
        anchors.fill: parent
        clip: true
        SoftShadow {
            cornerRadius: 12
            blur: card.isHovered ? 16 : 10
            offsetY: card.isHovered ? 8 : 5
            color: card.isHovered ? card.accent : "black"
            strength: card.isHovered ? 0.28 : 0.32
        }
    }
    // Every layer is rounded by itself (the poster is cut with transparent
    // corners), so whatever lies behind the card shows at its corners.
    Item {
        anchors.fill: parent
        clip: true

        Rectangle { anchors.fill: parent; radius: 12; color: Colors.themeCard }
        Item {
            id: artwork
            anchors.fill: parent
            opacity: card.isHovered ? 1 : 0.9
            Behavior on opacity { SpringMotion { response: 0.3; dampingFraction: 0.75 } }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Colors.themeCard
                visible: !poster.ready
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "film.fill"
                    size: 32
                    color: Qt.rgba(Colors.themeTextMuted.r, Colors.themeTextMuted.g, Colors.themeTextMuted.b, 0.4)
                }
            }
            CachedImage {
                id: poster
                objectName: "movieCardPoster"
                anchors.fill: parent
                cornerRadius: 12
                source: card.facts.poster
                fillMode: Image.PreserveAspectCrop
                placeholder: null
                visible: !zoomed.visible
            }
            // On hover the picture grows inside the rounded outline.
            RoundedZoomImage {
                id: zoomed
                objectName: "movieCardZoom"
                anchors.fill: parent
                radius: 12
                source: poster.ready ? poster.image.source : ""
                visible: ready && zoom > 1
                zoom: card.isHovered ? 1.02 : 1
                Behavior on zoom { SpringMotion { response: 0.3; dampingFraction: 0.75 } }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 100
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
            }
        }
        Rectangle {
            visible: card.facts.rating !== ""
            x: 10; y: 10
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
                SymbolIcon { name: "star.fill"; size: 10; color: "white" }
                Text { text: card.facts.rating; font.pixelSize: 11; font.weight: Font.Bold; color: "white" }
            }
        }
        Item {
            anchors.fill: parent
            opacity: card.isHovered ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: Motion.hover } }
            Rectangle { anchors.fill: parent; radius: 12; color: Qt.rgba(0, 0, 0, 0.5) }
            Rectangle {
                anchors.centerIn: parent
                width: 56; height: 56; radius: 28
                color: card.accent
                SymbolIcon {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 2
                    name: "play.fill"
                    size: 24
                    color: "white"
                }
            }
        }
        CardHeartButton {
            id: heart
            objectName: "movieCardHeart"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            accent: card.accent
            isFavorite: card.isFavorite
            onClicked: card.isFavorite = FavoriteMarks.change(heart, () => FavoriteMarks.toggleMovie(card.movie, card.isFavorite))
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
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Row {
                spacing: 6
                Text {
                    visible: card.facts.year !== ""
                    text: card.facts.year
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
                Text {
                    visible: card.facts.duration !== ""
                    text: "•"
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
                Text {
                    visible: card.facts.duration !== ""
                    text: card.facts.duration
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }
        // The bar follows the card's rounded bottom: each stripe is the
        // bottom of a card-sized rounded shape, cut to 3 high.
        Item {
            visible: card.progress > 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 3
            clip: true
            Rectangle {
                anchors.bottom: parent.bottom
                width: card.width; height: 24; radius: 12
                color: Qt.rgba(1, 1, 1, 0.3)
            }
            Item {
                objectName: "movieCardProgress"
                height: parent.height
                width: parent.width * Math.max(0, card.progress)
                clip: true
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: card.width; height: 24; radius: 12
                    color: card.accent
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: card.isHovered ? 1.5 : 1
        border.color: card.isHovered ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.55)
                                     : Qt.rgba(1, 1, 1, 0.06)
    }
}
