import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Lists

// The featured film at the top of the library: artwork, badge, title,
// facts, plot and the details, add-to-list and favourite actions.
Item {
    id: hero

    property MovieLibraryController controller
    readonly property var facts: controller.featured

    objectName: "movieHero"
    implicitHeight: 280

    SoftShadow {
        cornerRadius: 16
        blur: 30
        offsetY: 18
        strength: 0.42
    }
    // Every layer is rounded by itself (the artwork is cut with transparent
    // corners), so the page shows at the corners.
    Item {
        anchors.fill: parent
        clip: true

        Item {
            anchors.fill: parent
            visible: !art.ready
            Rectangle {
                anchors.fill: parent
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#10262D" }
                    GradientStop { position: 1; color: "black" }
                }
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: "film.fill"
                size: 90
                color: MovieStyle.white(0.12)
            }
        }
        CachedImage {
            id: art
            objectName: "heroArtwork"
            anchors.fill: parent
            source: hero.facts.artwork ?? ""
            fillMode: Image.PreserveAspectCrop
            cornerRadius: 16
            placeholder: null
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: MovieStyle.black(0.88) }
                GradientStop { position: 0.5; color: MovieStyle.black(0.42) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: MovieStyle.black(0.45) }
            }
        }
        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 28
            anchors.rightMargin: 440
            anchors.verticalCenter: parent.verticalCenter
            spacing: 13

            Rectangle {
                implicitWidth: badgeRow.implicitWidth + 20
                implicitHeight: badgeRow.implicitHeight + 12
                radius: height / 2
                color: MovieStyle.accentAt(0.16)
                border.width: 1
                border.color: MovieStyle.accentAt(0.35)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 7
                    SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "star.fill"; size: 9; color: MovieStyle.accent }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Texts.featuredCaption
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.family: "monospace"
                        font.letterSpacing: 1
                        color: MovieStyle.accent
                    }
                }
            }
            Text {
                objectName: "heroTitle"
                Layout.fillWidth: true
                Layout.minimumWidth: 200
                text: hero.facts.name ?? ""
                font.pixelSize: 44
                font.weight: Font.Black
                color: "white"
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                fontSizeMode: Text.Fit
                minimumPixelSize: 24
                Layout.maximumHeight: 110
            }
            Row {
                spacing: 11
                Row {
                    visible: (hero.facts.rating ?? "") !== ""
                    spacing: 4
                    SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "star.fill"; size: 12; color: MovieStyle.accent }
                    Text { text: hero.facts.rating ?? ""; font.pixelSize: 12; font.weight: Font.Bold; color: MovieStyle.accent }
                }
                Repeater {
                    model: [hero.facts.year ?? "", hero.facts.duration ?? "", hero.facts.genre ?? ""]
                    delegate: Text {
                        required property string modelData
                        visible: modelData !== ""
                        text: modelData
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: MovieStyle.white(0.76)
                    }
                }
            }
            Text {
                visible: text !== ""
                Layout.fillWidth: true
                Layout.maximumWidth: 520
                text: hero.facts.plot ?? ""
                font.pixelSize: 13
                font.weight: Font.Medium
                color: MovieStyle.white(0.72)
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Row {
                Layout.topMargin: 2
                spacing: 8
                MovieHeroPill {
                    objectName: "heroDetails"
                    icon: "play.fill"
                    text: Texts.viewDetails
                    onClicked: hero.controller.openFeatured()
                }
                MovieHeroPill {
                    objectName: "heroAddToList"
                    primary: false
                    icon: "plus"
                    text: Texts.addToList
                    onClicked: listSheet.openForMovie(hero.facts.streamId ?? 0, hero.facts.name)
                }
                MouseArea {
                    id: heroHeart
                    objectName: "heroHeart"
                    width: 38
                    height: 38
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: FavoriteMarks.change(heroHeart, () => hero.controller.toggleFeaturedFavorite())
                    ToolTip.visible: containsMouse && !heroNotice.visible
                    ToolTip.delay: 600
                    ToolTip.text: hero.controller.featuredIsFavorite ? Texts.removeFromFavoritesTip : Texts.addToFavoritesTip
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: MovieStyle.white(hero.controller.featuredIsFavorite ? 0.16 : 0.1)
                        border.width: 1
                        border.color: hero.controller.featuredIsFavorite ? MovieStyle.accentAt(0.52) : MovieStyle.white(0.18)
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: hero.controller.featuredIsFavorite ? "heart.fill" : "heart"
                        size: 14
                        color: hero.controller.featuredIsFavorite ? MovieStyle.accent : "white"
                    }
                    FavoritesFullNotice { id: heroNotice }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: MovieStyle.white(0.07)
    }
    AddToListSheetOnDemand { id: listSheet }
}
