import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The column beside the poster: badges, title, tagline, genre tags,
// overview and the action row (play, trailer, add to list, favourite,
// share).
ColumnLayout {
    id: hero

    required property SeriesDetailController controller
    signal addToList()

    spacing: 16

    Row {
        spacing: 12
        SeriesDetailBadge {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.seriesLabel
            textColor: Colors.seriesAccent
            fill: SeriesText.alpha(Colors.seriesAccent, 0.13)
            outline: SeriesText.alpha(Colors.seriesAccent, 0.36)
        }
        SeriesDetailBadge {
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 22
            horizontalPadding: 7
            tracking: 0
            text: "TMDB"
            textColor: Qt.rgba(1, 1, 1, 0.82)
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: hero.controller.ratingText !== ""
            spacing: 4
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "star.fill"; size: 14; color: Colors.seriesAccent }
            Text {
                objectName: "seriesDetailRating"
                text: hero.controller.ratingText
                font.pixelSize: 14
                font.weight: Font.Black
                font.family: "monospace"
                color: Colors.seriesAccent
            }
        }
        Repeater {
            model: [hero.controller.seriesYear, hero.controller.seasonCountText, hero.controller.statusText]
            delegate: Text {
                required property string modelData
                anchors.verticalCenter: parent.verticalCenter
                visible: modelData !== ""
                text: "· " + modelData
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.62)
            }
        }
    }
    Text {
        objectName: "seriesDetailTitle"
        Layout.fillWidth: true
        Layout.maximumHeight: 160
        text: hero.controller.seriesTitle
        font.pixelSize: 64
        font.weight: Font.Black
        color: "white"
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        fontSizeMode: Text.Fit
        minimumPixelSize: 35
    }
    Text {
        objectName: "seriesDetailTagline"
        visible: text !== ""
        Layout.fillWidth: true
        text: hero.controller.tagline
        font.pixelSize: 15
        font.weight: Font.Bold
        color: Colors.seriesAccent
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Row {
        visible: hero.controller.genreTags.length > 0
        spacing: 6
        Repeater {
            model: hero.controller.genreTags
            delegate: Rectangle {
                required property string modelData
                width: genreText.implicitWidth + 22
                height: 26
                radius: 13
                color: Qt.rgba(1, 1, 1, 0.10)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.15)
                Text {
                    id: genreText
                    anchors.centerIn: parent
                    text: modelData
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
            }
        }
    }
    Text {
        visible: text !== ""
        Layout.fillWidth: true
        Layout.maximumWidth: 660
        text: hero.controller.seriesOverview
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.78)
        lineHeight: 1.25
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
    }
    Row {
        Layout.topMargin: 4
        spacing: 8

        SeriesPlayButton {
            objectName: "seriesPlayButton"
            title: hero.controller.playButtonTitle
            onClicked: hero.controller.playResumeTarget()
        }
        SeriesTrailerButton {
            objectName: "seriesTrailerButton"
            visible: hero.controller.hasTrailer
            onClicked: hero.controller.openTrailer()
        }
        MacDetailIconButton {
            objectName: "seriesAddToListButton"
            icon: "plus"
            accent: Colors.seriesAccent
            onClicked: hero.addToList()
        }
        MacDetailIconButton {
            id: heart
            objectName: "seriesFavoriteButton"
            icon: hero.controller.isFavorite ? "heart.fill" : "heart"
            isActive: hero.controller.isFavorite
            accent: Colors.seriesAccent
            onClicked: hero.controller.toggleFavorite()
            FavoritesFullNotice {
                objectName: "seriesFavoriteNotice"
                shown: hero.controller.favoriteNotice !== ""
                text: hero.controller.favoriteNotice
                onDismissed: hero.controller.dismissFavoriteNotice()
            }
        }
        // Sharing offers nothing yet: the button is shown and does nothing.
        MacDetailIconButton {
            objectName: "seriesShareButton"
            icon: "square.and.arrow.up"
            accent: Colors.seriesAccent
        }
    }
}
