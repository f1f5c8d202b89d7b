import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Lists
import ZumliTV.Services
import ZumliTV.Series

// The featured series above the grid: its backdrop under two shades, the
// badge, title, facts, plot and the open, add-to-list and heart buttons.
Item {
    id: hero

    required property SeriesLibraryController controller
    // The first listed series by the roles of the tiles model.
    property var featured: ({})
    property bool isFavorite: false

    function readFavorite() { isFavorite = hero.controller.hasFeatured && hero.controller.isFavorite(0) }

    implicitHeight: 280
    onFeaturedChanged: readFavorite()
    Component.onCompleted: readFavorite()
    Connections {
        target: StorageService
        function onFavoritesVersionChanged() { hero.readFavorite() }
    }

    SoftShadow { cornerRadius: 16; offsetY: 18; blur: 30; strength: 0.42 }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 16
        clip: true
        color: "black"

        SeriesArtworkImage {
            objectName: "seriesHeroArtwork"
            anchors.fill: parent
            cornerRadius: 16
            source: hero.featured.hero ?? ""
            placeholder: Component {
                Item {
                    // A diagonal wash from the top-leading corner, and the
                    // accent's glow from the top-trailing one, in the
                    // hero's rounded shape.
                    Shape {
                        id: glow
                        objectName: "seriesHeroPlaceholder"
                        anchors.fill: parent
                        layer.enabled: true
                        layer.samples: 4
                        RoundedRectPath {
                            width: glow.width; height: glow.height; radius: 16
                            fillGradient: LinearGradient {
                                x1: 0; y1: 0; x2: glow.width; y2: glow.height
                                GradientStop { position: 0; color: Colors.seriesHeroTint }
                                GradientStop { position: 1; color: "black" }
                            }
                        }
                        RoundedRectPath {
                            width: glow.width; height: glow.height; radius: 16
                            fillGradient: RadialGradient {
                                centerX: glow.width; centerY: 0; centerRadius: 520
                                focalX: glow.width; focalY: 0; focalRadius: 20
                                GradientStop { position: 0; color: SeriesText.alpha(Colors.seriesAccent, 0.24) }
                                GradientStop { position: 1; color: "transparent" }
                            }
                        }
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "play.tv.fill"; size: 90; font.bold: true
                        color: Qt.rgba(1, 1, 1, 0.12)
                    }
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.88) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.42) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.45) }
            }
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 28
            anchors.rightMargin: Math.min(440, frame.width / 3)
            spacing: 13

            Rectangle {
                implicitWidth: badge.implicitWidth + 20
                implicitHeight: badge.implicitHeight + 12
                radius: height / 2
                color: SeriesText.alpha(Colors.seriesAccent, 0.16)
                border.width: 1
                border.color: SeriesText.alpha(Colors.seriesAccent, 0.35)
                Row {
                    id: badge
                    anchors.centerIn: parent
                    spacing: 7
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "rectangle.stack.fill"; size: 9; font.bold: true; color: Colors.seriesAccent
                    }
                    Text {
                        text: Texts.featuredSeriesCaption
                        font.pixelSize: 10; font.weight: Font.Black; font.family: "monospace"
                        font.letterSpacing: 1
                        color: Colors.seriesAccent
                    }
                }
            }
            Text {
                objectName: "seriesHeroTitle"
                Layout.fillWidth: true
                Layout.maximumHeight: 100
                text: hero.featured.name ?? ""
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                fontSizeMode: Text.Fit
                minimumPixelSize: 24
                font.pixelSize: 44; font.weight: Font.Black
                color: "white"
            }
            Row {
                spacing: 11
                Row {
                    visible: (hero.featured.rating ?? "").length > 0
                    spacing: 4
                    SymbolIcon { name: "star.fill"; size: 12; font.bold: true; color: Colors.seriesAccent }
                    Text {
                        text: hero.featured.rating ?? ""
                        font.pixelSize: 12; font.bold: true; color: Colors.seriesAccent
                    }
                }
                Repeater {
                    model: [hero.featured.year ?? "", hero.featured.seasonCount ?? "", hero.featured.genre ?? ""]
                    Text {
                        required property string modelData
                        visible: modelData.length > 0
                        text: modelData
                        maximumLineCount: 1
                        font.pixelSize: 12; font.weight: Font.DemiBold
                        color: Qt.rgba(1, 1, 1, 0.76)
                    }
                }
            }
            Text {
                Layout.maximumWidth: 520
                Layout.fillWidth: true
                visible: hero.featured.hasPlot ?? false
                text: hero.featured.plot ?? ""
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.pixelSize: 13; font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.72)
            }
            Row {
                Layout.topMargin: 2
                spacing: 8
                SeriesHeroButton {
                    objectName: "seriesHeroOpen"
                    primary: true
                    icon: "play.fill"
                    title: Texts.viewDetails
                    onClicked: hero.controller.openSeries(0)
                }
                SeriesHeroButton {
                    icon: "plus"
                    title: Texts.addToList
                    onClicked: listSheet.openForSeries(hero.featured.streamId, hero.featured.name)
                }
                MouseArea {
                    id: heart
                    width: 38; height: 38
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: hero.isFavorite = FavoriteMarks.change(heart, () => hero.controller.toggleFavorite(0, hero.isFavorite))
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Qt.rgba(1, 1, 1, hero.isFavorite ? 0.16 : 0.1)
                        border.width: 1
                        border.color: hero.isFavorite ? SeriesText.alpha(Colors.seriesAccent, 0.52) : Qt.rgba(1, 1, 1, 0.18)
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: hero.isFavorite ? "heart.fill" : "heart"
                        size: 14; font.bold: true
                        color: hero.isFavorite ? Colors.seriesAccent : "white"
                    }
                    FavoritesFullNotice { id: heroNotice }
                    ToolTipText {
                        visible: heart.containsMouse && !heroNotice.visible
                        text: hero.isFavorite ? Texts.removeFromFavoritesTip
                                              : Texts.addToFavoritesTip
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.07)
    }

    AddToListSheetOnDemand { id: listSheet }
}
