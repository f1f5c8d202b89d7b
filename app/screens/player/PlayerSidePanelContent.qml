import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Player

// The film's details beside the picture: title, facts, overview, director
// and genre, up to five cast members and up to six similar films.
ColumnLayout {
    id: panel

    required property MoviePlayerController controller

    spacing: 0

    Item {
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight + 40
        Text {
            id: header
            anchors.horizontalCenter: parent.horizontalCenter
            y: 22
            text: Texts.movieDetails
            font.pixelSize: 14
            font.bold: true
            color: Qt.rgba(1, 1, 1, 0.75)
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Qt.rgba(Colors.playerAccent.r, Colors.playerAccent.g, Colors.playerAccent.b, 0.75)
        }
    }

    ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true

        Column {
            x: 24
            width: scroll.availableWidth - 48
            topPadding: 24
            bottomPadding: 34
            spacing: 22

            Column {
                width: parent.width
                spacing: 11
                Text {
                    objectName: "sidePanelTitle"
                    width: parent.width
                    text: panel.controller.displayTitle
                    font.pixelSize: 25
                    font.weight: Font.Black
                    color: "white"
                    maximumLineCount: 3
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                Row {
                    spacing: 9
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: age.implicitWidth + 14
                        height: age.implicitHeight + 8
                        radius: 4
                        color: Qt.rgba(1, 1, 1, 0.11)
                        Text {
                            id: age
                            anchors.centerIn: parent
                            text: "13+"
                            font.pixelSize: 10
                            font.bold: true
                            font.family: "monospace"
                            color: Qt.rgba(1, 1, 1, 0.75)
                        }
                    }
                    SidePanelFact { text: panel.controller.displayYear }
                    SidePanelFact { text: panel.controller.displayRuntime }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: panel.controller.ratingText !== ""
                        spacing: 4
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "star.fill"
                            size: 10
                            color: Colors.playerAccent
                        }
                        Text {
                            objectName: "sidePanelRating"
                            text: panel.controller.ratingText
                            font.pixelSize: 12
                            font.bold: true
                            font.family: "monospace"
                            color: Colors.playerAccent
                        }
                    }
                }
            }

            Text {
                width: parent.width
                visible: text !== ""
                text: panel.controller.displayOverview
                font.pixelSize: 13
                color: Qt.rgba(1, 1, 1, 0.72)
                wrapMode: Text.Wrap
                lineHeight: 1.3
            }

            Column {
                width: parent.width
                spacing: 10
                visible: panel.controller.displayDirector !== "" || panel.controller.displayGenres !== ""
                SidePanelCredit { width: parent.width; label: Texts.director; value: panel.controller.displayDirector }
                SidePanelCredit { width: parent.width; label: Texts.genre; value: panel.controller.displayGenres }
            }

            Column {
                width: parent.width
                spacing: 12
                visible: panel.controller.displayCast.length > 0
                SidePanelHeading { text: Texts.cast.toUpperCase() }
                Repeater {
                    model: panel.controller.displayCast
                    SidePanelCastRow {
                        required property var modelData
                        width: parent.width
                        name: modelData.name
                        character: modelData.character
                        initials: modelData.initials
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 12
                visible: panel.controller.similarFilms.length > 0
                SidePanelHeading { text: Texts.similarMoviesCaption }
                Grid {
                    width: parent.width
                    columns: 2
                    columnSpacing: 10
                    rowSpacing: 14
                    Repeater {
                        model: panel.controller.similarFilms
                        SimilarFilmTile {
                            required property var modelData
                            width: (parent.width - 10) / 2
                            title: modelData.title
                            posterURL: modelData.posterURL
                        }
                    }
                }
            }
        }
    }
}
