import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.History

// The history section: a sidebar of four filters with their counts, and a
// column with the title, the clear button, three counters and a section per
// kind (or an empty state). Opening an entry leads to its kind's history.
Item {
    id: screen

    property var navigation
    property bool didReveal: false

    readonly property WatchHistoryController controller: WatchHistoryController {
        navigation: screen.navigation ?? null
        turkish: LocalizationManager.language === "tr"
    }
    readonly property bool tr: controller.turkish
    readonly property real contentWidth: controller.contentWidth(width)
    readonly property real contentPadding: controller.contentPadding(contentWidth)
    readonly property real innerWidth: Math.max(0, contentWidth - 2 * contentPadding)

    function rowsOf(section) {
        return section === "channels" ? controller.channels
             : section === "movies" ? controller.movies : controller.series
    }
    function section(key, entries, shown) {
        const channels = key === "channels"
        return shown ? [{ key: key, entries: entries, header: true,
                          minimumColumn: channels ? 300 : 132, maximumColumn: channels ? 420 : 178,
                          columnSpacing: channels ? 12 : 16, rowSpacing: channels ? 12 : 22 }] : []
    }

    // The sections shown, in the order of the filters.
    AdaptiveGridRows {
        id: gridRows
        width: screen.innerWidth
        headerSpacing: 16
        sectionSpacing: 30
        sections: screen.section("channels", screen.controller.channelCount, screen.controller.showsChannels)
                  .concat(screen.section("movies", screen.controller.movieCount, screen.controller.showsMovies))
                  .concat(screen.section("series", screen.controller.seriesCount, screen.controller.showsSeries))
    }
    // The entries may change while their counts stay: the rows are made again.
    Connections {
        target: screen.controller
        function onContentChanged() { gridRows.relayout() }
    }

    clip: true
    Component.onCompleted: didReveal = true

    HistoryBackground { anchors.fill: parent }

    Row {
        width: screen.width
        height: screen.height
        y: screen.didReveal ? 0 : 14
        opacity: screen.didReveal ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 550; easing.type: Easing.OutCubic } }
        Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.88 } }

        // The sidebar.
        Rectangle {
            width: screen.controller.sidebarWidth(screen.width)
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
                            name: "clock.arrow.circlepath"
                            size: 10
                            color: Colors.historyAccent
                        }
                        Text {
                            objectName: "historyBadge"
                            text: screen.controller.badgeText
                            color: Colors.historyTextTertiary
                            font.pixelSize: 10
                            font.bold: true
                            font.family: "monospace"
                            font.letterSpacing: 1.5
                        }
                    }
                    Text {
                        text: Texts.history
                        color: Colors.historyTextPrimary
                        font.pixelSize: 24
                        font.weight: Font.Black
                    }
                }
                Column {
                    width: parent.width
                    spacing: 2
                    Repeater {
                        model: screen.controller.filters()
                        HistoryFilterRow {
                            required property string modelData
                            required property int index
                            readonly property var row: screen.controller.filterRows[index]
                            objectName: "historyFilter_" + modelData
                            width: parent.width
                            symbol: row.symbol
                            title: row.caption
                            count: row.count
                            selected: screen.controller.selectedFilter === modelData
                            onClicked: screen.controller.selectedFilter = modelData
                        }
                    }
                }
            }
        }
        Rectangle {
            width: 1
            height: parent.height
            color: Colors.historyHairline
        }

        // The content column: one list whose rows are the sections' headers
        // and lines of tiles, so only the lines in sight are made.
        ListView {
            id: page
            objectName: "historyScroll"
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
                bottomPadding: gridRows.count > 0 ? 34 : 132
                spacing: 34

                Item {
                    width: parent.width
                    height: titleBlock.implicitHeight
                    Column {
                        id: titleBlock
                        anchors.left: parent.left
                        anchors.right: clearButton.visible ? clearButton.left : parent.right
                        anchors.rightMargin: 18
                        spacing: 10
                        Row {
                            spacing: 8
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "clock.arrow.circlepath"
                                size: 12
                                color: Colors.historyAccent
                            }
                            Text {
                                text: Texts.yourWatchFeed
                                color: Colors.historyAccent
                                font.pixelSize: 11
                                font.bold: true
                                font.family: "monospace"
                                font.letterSpacing: 1.5
                            }
                        }
                        Text {
                            width: parent.width
                            text: Texts.history
                            color: Colors.historyTextPrimary
                            font.pixelSize: 42
                            font.weight: Font.Black
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 30
                        }
                        Text {
                            width: parent.width
                            text: Texts.historyHeroDescription
                            color: Colors.historyTextSecondary
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    HistoryClearButton {
                        id: clearButton
                        objectName: "historyClearButton"
                        anchors.right: parent.right
                        visible: screen.controller.showsClearButton
                        title: Texts.clearAction
                        onClicked: screen.controller.requestClear()
                    }
                }

                Row {
                    width: parent.width
                    spacing: 12
                    HistoryStatCard {
                        objectName: "historyStat_channels"
                        width: (parent.width - 24) / 3
                        icon: "dot.radiowaves.left.and.right"
                        title: screen.controller.statCaptions.channels
                        value: screen.controller.channelCount
                    }
                    HistoryStatCard {
                        objectName: "historyStat_movies"
                        width: (parent.width - 24) / 3
                        icon: "film"
                        title: screen.controller.statCaptions.movies
                        value: screen.controller.movieCount
                    }
                    HistoryStatCard {
                        objectName: "historyStat_series"
                        width: (parent.width - 24) / 3
                        icon: "tv"
                        title: screen.controller.statCaptions.series
                        value: screen.controller.seriesCount
                    }
                }

                // While the stored entries are read.
                Text {
                    objectName: "historyLoading"
                    visible: screen.controller.loading
                    width: parent.width
                    topPadding: 72
                    bottomPadding: 72
                    horizontalAlignment: Text.AlignHCenter
                    text: Texts.loading
                    color: Colors.historyTextSecondary
                    font.pixelSize: 15
                }

                // No history at all.
                Column {
                    objectName: "historyEmptyState"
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
                        color: Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.12)
                        SymbolIcon { anchors.centerIn: parent; name: "clock"; size: 32; color: Colors.historyAccent }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Texts.noHistory
                        color: Colors.historyTextPrimary
                        font.pixelSize: 24
                        font.weight: Font.Black
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(360, parent.width)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Texts.historyEmptyHint
                        color: Colors.historyTextSecondary
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                }

                // History exists, but none of the chosen kind.
                HistoryNoMatchCard {
                    objectName: "historyNoMatch"
                    visible: screen.controller.showsNoMatch
                    width: parent.width
                    text: screen.controller.noMatchText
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
                sourceComponent: rowKind === "header" ? sectionHeader : tileRow

                Component {
                    id: sectionHeader
                    Item {
                        objectName: "historySection_" + rowLoader.section
                        height: header.implicitHeight + rowLoader.gapAfter
                        HistorySectionHeader {
                            id: header
                            title: screen.controller.turkish, screen.controller.filterTitle(rowLoader.section)
                            countText: "· " + rowLoader.count
                        }
                    }
                }
                Component {
                    id: tileRow
                    HistoryTileRow {
                        objectName: "historyGrid_" + rowLoader.section
                        rows: screen.rowsOf(rowLoader.section)
                        posters: rowLoader.section !== "channels"
                        first: rowLoader.first
                        count: rowLoader.count
                        columns: rowLoader.columns
                        cellWidth: rowLoader.cellWidth
                        columnSpacing: rowLoader.columnSpacing
                        gapAfter: rowLoader.gapAfter
                        contentWidth: screen.innerWidth
                        turkish: screen.controller.turkish
                        onOpen: (entry) => screen.controller.open(rowLoader.section, entry)
                        onRemove: (entry) => screen.controller.remove(rowLoader.section, entry)
                    }
                }
            }

            footer: Item { width: 1; height: gridRows.count > 0 ? 132 : 0 }
        }
    }

    Connections {
        target: screen.controller
        function onClearPendingChanged() {
            if (screen.controller.clearPending)
                clearDialog.open()
            else
                clearDialog.close()
        }
    }
    HistoryClearDialog {
        id: clearDialog
        title: screen.controller.clearQuestionTitle
        message: screen.controller.clearQuestionMessage
        confirmTitle: screen.controller.clearConfirmTitle
        cancelTitle: screen.controller.clearCancelTitle
        onConfirmed: screen.controller.confirmClear()
        onCancelled: screen.controller.cancelClear()
    }

    // Stored entries over what the store keeps were kept aside: told once.
    Loader {
        anchors.top: parent.top
        anchors.topMargin: 14
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 40, 640)
        active: screen.controller.showsOverLimitNotice
        sourceComponent: Rectangle {
            objectName: "historyOverLimitNotice"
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
                color: Colors.historyTextPrimary
                text: Texts.historyOverLimit
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark"
                size: 14
                color: Colors.historyTextPrimary
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: screen.controller.dismissOverLimitNotice()
                }
            }
        }
    }
}
