import QtQuick
import QtQuick.Controls
import ZumliTV.Movies
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Details

// The information column beside the poster: badges and facts, the title,
// tagline, genre chips, plot and the action buttons.
ColumnLayout {
    id: info

    property MovieDetailController controller
    signal addToList()

    readonly property bool turkish: LocalizationManager.language === "tr"

    spacing: 16

    Row {
        spacing: 12
        DetailChip {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.movieCaption
            textColor: MovieStyle.accent
            fill: MovieStyle.accentAt(0.13)
            outline: MovieStyle.accentAt(0.36)
        }
        DetailChip {
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 22
            horizontalPadding: 7
            text: "TMDB"
            textColor: MovieStyle.white(0.82)
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: info.controller.ratingText !== ""
            spacing: 4
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "star.fill"; size: 14; color: MovieStyle.accent }
            Text {
                objectName: "detailRating"
                text: info.controller.ratingText
                font.pixelSize: 14
                font.weight: Font.Black
                font.family: "monospace"
                color: MovieStyle.accent
            }
        }
        Repeater {
            model: [info.controller.year, info.controller.runtime]
            delegate: Text {
                required property string modelData
                anchors.verticalCenter: parent.verticalCenter
                visible: modelData !== ""
                text: "· " + modelData
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: MovieStyle.white(0.62)
            }
        }
    }
    Text {
        objectName: "detailTitle"
        Layout.fillWidth: true
        Layout.maximumHeight: 160
        text: info.controller.title
        font.pixelSize: 64
        font.weight: Font.Black
        color: "white"
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        fontSizeMode: Text.Fit
        minimumPixelSize: 35
    }
    Text {
        objectName: "detailTagline"
        visible: text !== ""
        Layout.fillWidth: true
        text: info.controller.tagline
        font.pixelSize: 15
        font.weight: Font.Bold
        color: MovieStyle.accent
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Row {
        visible: info.controller.genreChips.length > 0
        spacing: 6
        Repeater {
            model: info.controller.genreChips
            delegate: Rectangle {
                required property string modelData
                width: genreText.implicitWidth + 22
                height: 26
                radius: 13
                color: MovieStyle.white(0.10)
                border.width: 1
                border.color: MovieStyle.white(0.15)
                Text {
                    id: genreText
                    anchors.centerIn: parent
                    text: modelData
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: MovieStyle.white(0.9)
                }
            }
        }
    }
    Text {
        visible: text !== ""
        Layout.fillWidth: true
        Layout.maximumWidth: 660
        text: info.controller.overview
        font.pixelSize: 14
        font.weight: Font.Medium
        color: MovieStyle.white(0.78)
        lineHeight: 1.25
        wrapMode: Text.WordWrap
        maximumLineCount: 4
        elide: Text.ElideRight
    }
    Row {
        Layout.topMargin: 4
        spacing: 8

        MouseArea {
            objectName: "watchNowButton"
            width: watchRow.implicitWidth + 44
            height: 44
            cursorShape: Qt.PointingHandCursor
            onClicked: info.controller.handleWatchNow()
            SoftShadow {
                cornerRadius: 12
                blur: 20
                offsetY: 10
                color: MovieStyle.accent
                strength: 0.42
            }
            Rectangle { anchors.fill: parent; radius: 12; color: MovieStyle.accent }
            Row {
                id: watchRow
                anchors.centerIn: parent
                spacing: 8
                SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "play.fill"; size: 14; color: "white" }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.watchNow
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: "white"
                }
            }
        }
        MouseArea {
            objectName: "trailerButton"
            visible: info.controller.hasTrailer
            width: trailerLabel.implicitWidth + 32
            height: 44
            cursorShape: Qt.PointingHandCursor
            onClicked: info.controller.openTrailer()
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: MovieStyle.white(0.10)
                border.width: 1
                border.color: MovieStyle.white(0.18)
            }
            MovieTrailerLabel {
                id: trailerLabel
                anchors.centerIn: parent
            }
        }
        MacDetailIconButton {
            objectName: "addToListButton"
            icon: "plus"
            accent: "#FF3B30"
            onClicked: info.addToList()
        }
        MacDetailIconButton {
            id: heart
            objectName: "detailHeart"
            icon: info.controller.isFavorite ? "heart.fill" : "heart"
            isActive: info.controller.isFavorite
            accent: "#FF3B30"
            onClicked: info.controller.toggleFavorite()
            FavoritesFullNotice {
                objectName: "detailHeartNotice"
                shown: info.controller.favoriteNotice !== ""
                text: info.controller.favoriteNotice
                onDismissed: info.controller.dismissFavoriteNotice()
            }
        }
        MacDetailIconButton {
            objectName: "shareButton"
            icon: "square.and.arrow.up"
            accent: "#FF3B30"
            enabled: false
            opacity: 0.55
        }
    }
}
