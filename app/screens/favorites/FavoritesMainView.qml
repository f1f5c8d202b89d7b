import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Favorites

// The favourites section: a sidebar of four tabs with their counts, and a
// column with the title, three counters and a section per kind (or an
// empty state).
Item {
    id: screen

    property var navigation
    property string tab: "all"
    property bool didReveal: false

    readonly property FavoritesController controller: FavoritesController {
        navigation: screen.navigation ?? null
        turkish: LocalizationManager.language === "tr"
        selectedTab: screen.tab
    }
    readonly property bool tr: controller.turkish
    readonly property real sidebarWidth: controller.sidebarWidth(width)
    readonly property real contentPadding: controller.contentPadding(controller.contentWidth(width))

    clip: true
    Component.onCompleted: didReveal = true

    FavoritesBackground { anchors.fill: parent }

    Row {
        width: screen.width
        height: screen.height
        y: screen.didReveal ? 0 : 14
        opacity: screen.didReveal ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 550; easing.type: Easing.OutCubic } }
        Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.88 } }

        // The sidebar.
        Rectangle {
            width: screen.sidebarWidth
            height: parent.height
            color: Qt.rgba(0, 0, 0, 0.22)
            Column {
                width: parent.width
                Column {
                    x: 18
                    topPadding: 28
                    bottomPadding: 16
                    spacing: 5
                    Row {
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "heart.fill"
                            size: 10
                            color: Colors.favoritesAccent
                        }
                        Text {
                            objectName: "favoritesBadge"
                            text: screen.controller.badgeText
                            color: Colors.favoritesTextTertiary
                            font.pixelSize: 10
                            font.bold: true
                            font.family: "monospace"
                            font.letterSpacing: 1.5
                        }
                    }
                    Text {
                        text: screen.tr ? "Türler" : "Categories"
                        color: Colors.favoritesTextPrimary
                        font.pixelSize: 24
                        font.weight: Font.Black
                    }
                }
                Column {
                    width: parent.width
                    spacing: 2
                    Repeater {
                        model: screen.controller.tabs()
                        FavoritesTabRow {
                            required property string modelData
                            objectName: "favoritesTab_" + modelData
                            width: parent.width
                            symbol: screen.controller.tabSymbol(modelData)
                            title: screen.controller.turkish, screen.controller.tabTitle(modelData)
                            count: screen.controller.totalCount, screen.controller.countFor(modelData)
                            selected: screen.controller.selectedTab === modelData
                            onClicked: screen.controller.selectedTab = modelData
                        }
                    }
                }
            }
        }
        Rectangle {
            width: 1
            height: parent.height
            color: Colors.favoritesHairline
        }

        // The content column.
        ScrollView {
            id: scroll
            objectName: "favoritesScroll"
            width: screen.controller.contentWidth(screen.width)
            height: parent.height
            contentWidth: availableWidth

            Column {
                x: screen.contentPadding
                width: scroll.availableWidth - 2 * screen.contentPadding
                topPadding: 28
                bottomPadding: 132
                spacing: 34

                Column {
                    width: parent.width
                    spacing: 10
                    Row {
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "heart.fill"
                            size: 12
                            color: Colors.favoritesAccent
                        }
                        Text {
                            text: screen.tr ? "SENİN KOLEKSİYONUN" : "YOUR COLLECTION"
                            color: Colors.favoritesAccent
                            font.pixelSize: 10
                            font.bold: true
                            font.family: "monospace"
                            font.letterSpacing: 1.5
                        }
                    }
                    Text {
                        width: parent.width
                        text: screen.tr ? "Favoriler" : "Favorites"
                        color: Colors.favoritesTextPrimary
                        font.pixelSize: 42
                        font.weight: Font.Black
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 30
                    }
                    Text {
                        width: parent.width
                        text: screen.tr ? "Sevdiğin film, dizi ve kanallar tek yerde. Hızlıca geri dön, izlemeye devam et."
                                        : "Your favorite movies, series and channels in one place. Jump back in and keep watching."
                        color: Colors.favoritesTextSecondary
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                    }
                }

                Row {
                    width: parent.width
                    spacing: 12
                    FavoritesStatCard {
                        width: (parent.width - 24) / 3
                        icon: "film"
                        title: screen.tr ? "Film" : "Movies"
                        value: screen.controller.movieCount
                    }
                    FavoritesStatCard {
                        width: (parent.width - 24) / 3
                        icon: "tv"
                        title: screen.tr ? "Dizi" : "Series"
                        value: screen.controller.seriesCount
                    }
                    FavoritesStatCard {
                        width: (parent.width - 24) / 3
                        icon: "dot.radiowaves.left.and.right"
                        title: screen.tr ? "Kanal" : "Channels"
                        value: screen.controller.channelCount
                    }
                }

                // No favourites at all.
                Column {
                    objectName: "favoritesEmptyState"
                    visible: screen.controller.showsEmptyState
                    width: parent.width
                    topPadding: 72
                    bottomPadding: 72
                    spacing: 18
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 70
                        height: 70
                        radius: 18
                        color: Qt.rgba(Colors.favoritesAccent.r, Colors.favoritesAccent.g, Colors.favoritesAccent.b, 0.12)
                        SymbolIcon { anchors.centerIn: parent; name: "heart"; size: 32; color: Colors.favoritesAccent }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: screen.tr ? "Henüz favorin yok" : "No favorites yet"
                        color: Colors.favoritesTextPrimary
                        font.pixelSize: 24
                        font.weight: Font.Black
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(360, parent.width)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: screen.tr ? "Bir film, dizi veya kanalda kalp ikonunu kullanınca burada görünecek."
                                        : "Anything you mark with the heart icon will appear here."
                        color: Colors.favoritesTextSecondary
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                }

                Column {
                    visible: screen.controller.showsMovies
                    width: parent.width
                    spacing: 16
                    FavoritesSectionHeader {
                        width: parent.width
                        title: screen.tr ? "Filmler" : "Movies"
                        count: screen.controller.movieCount
                        turkish: screen.tr
                        onSeeAll: screen.controller.seeAll("movies")
                    }
                    AdaptiveGrid {
                        id: movieGrid
                        objectName: "favoritesGrid_movies"
                        width: parent.width
                        model: screen.controller.movies
                        delegate: FavoritePosterTile {
                            width: movieGrid.cellWidth
                            turkish: screen.tr
                            onOpen: screen.controller.openMovie(index)
                            onRemove: screen.controller.removeMovie(index)
                        }
                    }
                }
                Column {
                    visible: screen.controller.showsSeries
                    width: parent.width
                    spacing: 16
                    FavoritesSectionHeader {
                        width: parent.width
                        title: screen.tr ? "Diziler" : "Series"
                        count: screen.controller.seriesCount
                        turkish: screen.tr
                        onSeeAll: screen.controller.seeAll("series")
                    }
                    AdaptiveGrid {
                        id: seriesGrid
                        objectName: "favoritesGrid_series"
                        width: parent.width
                        model: screen.controller.series
                        delegate: FavoritePosterTile {
                            width: seriesGrid.cellWidth
                            placeholderSymbol: "play.tv.fill"
                            turkish: screen.tr
                            onOpen: screen.controller.openSeries(index)
                            onRemove: screen.controller.removeSeries(index)
                        }
                    }
                }
                Column {
                    visible: screen.controller.showsChannels
                    width: parent.width
                    spacing: 16
                    FavoritesSectionHeader {
                        width: parent.width
                        title: screen.tr ? "Canlı Kanallar" : "Live Channels"
                        count: screen.controller.channelCount
                        turkish: screen.tr
                        onSeeAll: screen.controller.seeAll("channels")
                    }
                    AdaptiveGrid {
                        id: channelGrid
                        objectName: "favoritesGrid_channels"
                        width: parent.width
                        minimumColumn: 280
                        maximumColumn: 360
                        columnSpacing: 12
                        rowSpacing: 12
                        model: screen.controller.channels
                        delegate: FavoriteChannelRow {
                            width: channelGrid.cellWidth
                            onClicked: screen.controller.openChannel(index)
                            onRemove: screen.controller.removeChannel(index)
                        }
                    }
                }

                // Favourites exist, but none of the chosen kind.
                Item {
                    objectName: "favoritesTabEmpty"
                    visible: screen.controller.showsTabEmpty
                    width: parent.width
                    height: tabEmpty.implicitHeight + 120
                    Rectangle {
                        anchors.fill: parent
                        radius: 16
                        color: Qt.rgba(1, 1, 1, 0.025)
                        border.width: 1.2
                        border.color: Colors.favoritesHairline
                    }
                    Column {
                        id: tabEmpty
                        anchors.centerIn: parent
                        spacing: 14
                        SymbolIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "heart.slash"
                            size: 26
                            color: Colors.favoritesTextTertiary
                        }
                        Text {
                            text: screen.controller.tabEmptyText
                            color: Colors.favoritesTextPrimary
                            font.pixelSize: 20
                            font.weight: Font.Black
                        }
                    }
                }
            }
        }
    }
}
