import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.History

// The layout the channel, film and series history screens share: the
// header with the count, title and search field, then the grid of the
// entries found (or the empty panel). The page is one list whose rows are
// lines of tiles, so only the lines in sight are made. Each screen gives
// its controller and its tile and grid metrics.
Item {
    id: screen

    required property KindHistoryController controller
    property bool posters: true
    property real minimumColumn: 132
    property real maximumColumn: 178
    property real columnSpacing: 16
    property real rowSpacing: 22
    property bool didReveal: false

    readonly property real sidePadding: controller.sidePadding(width)
    readonly property real contentWidth: Math.max(0, width - 2 * sidePadding)

    clip: true
    Component.onCompleted: {
        controller.appear()
        didReveal = true
    }

    HistoryBackground { anchors.fill: parent }

    AdaptiveGridRows {
        id: gridRows
        width: screen.contentWidth
        sectionSpacing: 0
        // Without entries there is no line at all; the model itself stays
        // (a list given a model again makes its first line current).
        sections: [{
            key: "entries", entries: screen.controller.listedCount,
            header: !screen.controller.showsEmptyState,
            minimumColumn: screen.minimumColumn, maximumColumn: screen.maximumColumn,
            columnSpacing: screen.columnSpacing, rowSpacing: screen.rowSpacing
        }]
    }
    // The entries may change while their count stays (another language, a
    // new entry in place of a removed one): the rows are made again.
    Connections {
        target: screen.controller
        function onContentChanged() { gridRows.relayout() }
    }

    ListView {
        id: page
        objectName: "historyKindScroll"
        width: screen.width
        height: screen.height
        y: screen.didReveal ? 0 : 14
        opacity: screen.didReveal ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 550; easing.type: Easing.OutCubic } }
        Behavior on y { SpringMotion { response: 0.55; dampingFraction: 0.88 } }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        boundsBehavior: Flickable.StopAtBounds
        model: gridRows
        cacheBuffer: 400
        // No line is ever current: a current line takes the focus inside
        // the list, away from the search field in its header, each time the
        // lines are made again.
        currentIndex: -1
        keyNavigationEnabled: false

        header: Column {
            x: screen.sidePadding
            width: screen.contentWidth
            topPadding: 28
            bottomPadding: screen.controller.showsEmptyState ? 132 : 30
            spacing: 30

            Item {
                width: parent.width
                height: Math.max(hero.implicitHeight, search.height)
                Column {
                    id: hero
                    anchors.left: parent.left
                    anchors.right: search.left
                    anchors.rightMargin: 18
                    spacing: 10
                    Row {
                        spacing: 8
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: screen.controller.symbol
                            size: 12
                            color: Colors.historyAccent
                        }
                        Text {
                            objectName: "historyEyebrow"
                            text: screen.controller.eyebrowText
                            color: Colors.historyAccent
                            font.pixelSize: 11
                            font.bold: true
                            font.family: "monospace"
                            font.letterSpacing: 1.5
                        }
                    }
                    Text {
                        width: parent.width
                        text: screen.controller.title
                        color: Colors.historyTextPrimary
                        font.pixelSize: 42
                        font.weight: Font.Black
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 30
                    }
                    Text {
                        width: parent.width
                        text: screen.controller.subtitle
                        color: Colors.historyTextSecondary
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                HistorySearchField {
                    id: search
                    objectName: "historySearchField"
                    anchors.right: parent.right
                    width: 280
                    text: screen.controller.searchText
                    placeholder: screen.controller.searchPlaceholder
                    onEdited: (text) => screen.controller.searchText = text
                }
            }

            HistoryEmptyState {
                objectName: "historyKindEmpty"
                visible: screen.controller.showsEmptyState
                width: parent.width
                icon: screen.controller.symbol
                title: screen.controller.emptyTitle
                message: screen.controller.emptyMessage
                actionTitle: screen.controller.libraryButton
                actionIcon: screen.controller.librarySymbol
                onAction: screen.controller.goToLibrary()
            }
        }

        delegate: Loader {
            id: rowLoader
            required property string rowKind
            required property int first
            required property int count
            required property int columns
            required property real cellWidth
            required property real columnSpacing
            required property real gapAfter

            x: screen.sidePadding
            width: screen.contentWidth
            sourceComponent: rowKind === "header" ? sectionHeader : tileRow

            Component {
                id: sectionHeader
                Item {
                    height: header.implicitHeight + rowLoader.gapAfter
                    HistorySectionHeader {
                        id: header
                        title: screen.controller.sectionTitle
                        countText: screen.controller.countText
                    }
                }
            }
            Component {
                id: tileRow
                HistoryTileRow {
                    objectName: "historyKindGrid"
                    rows: screen.controller.rows
                    posters: screen.posters
                    first: rowLoader.first
                    count: rowLoader.count
                    columns: rowLoader.columns
                    cellWidth: rowLoader.cellWidth
                    columnSpacing: rowLoader.columnSpacing
                    gapAfter: rowLoader.gapAfter
                    contentWidth: screen.contentWidth
                    turkish: screen.controller.turkish
                    onOpen: (entry) => screen.controller.open(entry)
                    onRemove: (entry) => screen.controller.remove(entry)
                }
            }
        }

        footer: Item { width: 1; height: 132 }
    }
}
