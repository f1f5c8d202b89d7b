import QtQuick
import QtQuick.Controls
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
    readonly property real contentWidth: controller.contentWidth(width)
    readonly property real contentPadding: controller.contentPadding(contentWidth)
    readonly property real innerWidth: Math.max(0, contentWidth - 2 * contentPadding)

    function sectionTitle(section) {
        return section === "movies" ? Texts.movies
             : section === "series" ? Texts.series
             : Texts.liveChannels
    }
    function section(key, entries, shown, channels) {
        return shown ? [{ key: key, entries: entries, header: true,
                          minimumColumn: channels ? 280 : 132, maximumColumn: channels ? 360 : 178,
                          columnSpacing: channels ? 12 : 16, rowSpacing: channels ? 12 : 22 }] : []
    }

    // The sections shown: films, series, channels.
    AdaptiveGridRows {
        id: gridRows
        width: screen.innerWidth
        headerSpacing: 16
        sectionSpacing: 34
        sections: screen.section("movies", screen.controller.movieCount, screen.controller.showsMovies, false)
                  .concat(screen.section("series", screen.controller.seriesCount, screen.controller.showsSeries, false))
                  .concat(screen.section("channels", screen.controller.channelCount, screen.controller.showsChannels, true))
    }
    // The entries may change while their counts stay (another language, a
    // favourite replaced): the lines are made again.
    Connections {
        target: screen.controller
        function onContentChanged() { gridRows.relayout() }
    }

    clip: true
    Component.onCompleted: didReveal = true
    // The shell kept this screen and shows it again for another tab.
    function showTab(tab) {
        screen.tab = tab
        controller.selectedTab = tab
    }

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
                        text: Texts.favoritesCategoriesTitle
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
                            required property int index
                            readonly property var row: screen.controller.tabRows[index]
                            objectName: "favoritesTab_" + modelData
                            width: parent.width
                            symbol: row.symbol
                            title: row.caption
                            count: row.count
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

        // The content column: one list whose rows are the sections' headers
        // and lines of tiles, so only the lines in sight are made.
        ListView {
            id: page
            objectName: "favoritesScroll"
            width: screen.contentWidth
            height: parent.height
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            boundsBehavior: Flickable.StopAtBounds
            model: gridRows
            cacheBuffer: 400

            header: Column {
                x: screen.contentPadding
                width: screen.innerWidth
                topPadding: 28
                bottomPadding: gridRows.count > 0 || screen.controller.showsTabEmpty ? 34 : 132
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
                            text: Texts.yourCollection
                            color: Colors.favoritesAccent
                            font.pixelSize: 10
                            font.bold: true
                            font.family: "monospace"
                            font.letterSpacing: 1.5
                        }
                    }
                    Text {
                        width: parent.width
                        text: Texts.favorites
                        color: Colors.favoritesTextPrimary
                        font.pixelSize: 42
                        font.weight: Font.Black
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 30
                    }
                    Text {
                        width: parent.width
                        text: Texts.favoritesHeroDescription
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
                        objectName: "favoritesStat_movies"
                        width: (parent.width - 24) / 3
                        icon: "film"
                        title: screen.controller.statCaptions.movies
                        value: screen.controller.movieCount
                    }
                    FavoritesStatCard {
                        objectName: "favoritesStat_series"
                        width: (parent.width - 24) / 3
                        icon: "tv"
                        title: screen.controller.statCaptions.series
                        value: screen.controller.seriesCount
                    }
                    FavoritesStatCard {
                        objectName: "favoritesStat_channels"
                        width: (parent.width - 24) / 3
                        icon: "dot.radiowaves.left.and.right"
                        title: screen.controller.statCaptions.channels
                        value: screen.controller.channelCount
                    }
                }

                // While the stored entries are read.
                Text {
                    objectName: "favoritesLoading"
                    visible: screen.controller.loading
                    width: parent.width
                    topPadding: 72
                    bottomPadding: 72
                    horizontalAlignment: Text.AlignHCenter
                    text: Texts.favoritesLoading
                    color: Colors.favoritesTextSecondary
                    font.pixelSize: 15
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
                        text: Texts.noFavoritesYet
                        color: Colors.favoritesTextPrimary
                        font.pixelSize: 24
                        font.weight: Font.Black
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(360, parent.width)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Texts.noFavoritesYetHint
                        color: Colors.favoritesTextSecondary
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                }
            }

            delegate: Loader {
                id: rowLoader
                required property string rowKind
                required property string section
                required property int first
                required property int count
                required property int columns
                required property real cellWidth
                required property real columnSpacing
                required property real gapAfter

                x: screen.contentPadding
                width: screen.innerWidth
                sourceComponent: rowKind === "header" ? sectionHeader
                               : section === "channels" ? channelLine : posterLine

                Component {
                    id: sectionHeader
                    Item {
                        objectName: "favoritesSection_" + rowLoader.section
                        height: header.implicitHeight + rowLoader.gapAfter
                        FavoritesSectionHeader {
                            id: header
                            width: parent.width
                            title: screen.sectionTitle(rowLoader.section)
                            count: rowLoader.count
                            turkish: screen.tr
                            onSeeAll: screen.controller.seeAll(rowLoader.section)
                        }
                    }
                }
                Component {
                    id: posterLine
                    AdaptiveGridLine {
                        id: line
                        objectName: "favoritesGrid_" + rowLoader.section
                        readonly property bool films: rowLoader.section === "movies"
                        first: rowLoader.first
                        count: rowLoader.count
                        columns: rowLoader.columns
                        cellWidth: rowLoader.cellWidth
                        columnSpacing: rowLoader.columnSpacing
                        gapAfter: rowLoader.gapAfter
                        contentWidth: screen.innerWidth
                        delegate: FavoritePosterTile {
                            required property int index
                            width: line.cellWidth
                            entry: (line.films ? screen.controller.movies : screen.controller.series).at(line.first + index)
                            placeholderSymbol: line.films ? "film.fill" : "play.tv.fill"
                            turkish: screen.tr
                            onOpen: line.films ? screen.controller.openMovie(line.first + index)
                                               : screen.controller.openSeries(line.first + index)
                            onRemove: line.films ? screen.controller.removeMovie(line.first + index)
                                                 : screen.controller.removeSeries(line.first + index)
                        }
                    }
                }
                Component {
                    id: channelLine
                    AdaptiveGridLine {
                        id: line
                        objectName: "favoritesGrid_channels"
                        first: rowLoader.first
                        count: rowLoader.count
                        columns: rowLoader.columns
                        cellWidth: rowLoader.cellWidth
                        columnSpacing: rowLoader.columnSpacing
                        gapAfter: rowLoader.gapAfter
                        contentWidth: screen.innerWidth
                        delegate: FavoriteChannelRow {
                            required property int index
                            width: line.cellWidth
                            entry: screen.controller.channels.at(line.first + index)
                            onClicked: screen.controller.openChannel(line.first + index)
                            onRemove: screen.controller.removeChannel(line.first + index)
                        }
                    }
                }
            }

            footer: Column {
                x: screen.contentPadding
                width: screen.innerWidth
                bottomPadding: gridRows.count > 0 || screen.controller.showsTabEmpty ? 132 : 0

                // Favourites exist, but none of the chosen kind.
                FavoritesTabEmptyCard {
                    objectName: "favoritesTabEmpty"
                    visible: screen.controller.showsTabEmpty
                    width: parent.width
                    text: screen.controller.tabEmptyText
                }
            }
        }
    }

    // Stored entries over what the store keeps were kept aside: told once.
    Loader {
        anchors.top: parent.top
        anchors.topMargin: 14
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 40, 640)
        active: screen.controller.showsOverLimitNotice
        sourceComponent: Rectangle {
            objectName: "favoritesOverLimitNotice"
            implicitHeight: Math.max(noticeText.implicitHeight, 28) + 20
            radius: 12
            color: Qt.rgba(0.96, 0.62, 0.04, 0.16)
            border.color: Qt.rgba(0.96, 0.62, 0.04, 0.5)
            border.width: 1
            Text {
                id: noticeText
                x: 14
                width: parent.width - 64
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Colors.favoritesTextPrimary
                text: Texts.favoritesOverLimit
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark"
                size: 14
                color: Colors.favoritesTextPrimary
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: screen.controller.dismissOverLimitNotice()
                }
            }
        }
    }
}
