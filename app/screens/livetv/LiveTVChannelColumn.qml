import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.LiveTV

// The channel column: the count and title, then the loaded pages of
// channels; every row that comes on screen is reported so the next page
// can be read.
Item {
    id: column

    property LiveTVChannelRows rows
    property string title
    property var totalCount: 0
    property bool isLoadingNextPage
    readonly property bool tr: LocalizationManager.language === "tr"

    signal channelSelected(string channelId)
    signal rowShown(string channelId)

    width: 360

    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.10) }
    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: Qt.rgba(1, 1, 1, 0.06) }

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 18
        anchors.top: parent.top
        anchors.topMargin: 22
        spacing: 5
        Text {
            text: Texts.counted(column.totalCount, "channelCountSuffix", Texts.channelCountSuffix)
            font.family: "monospace"
            font.pixelSize: 10
            font.bold: true
            font.letterSpacing: 1.5
            color: Colors.liveTVTextMuted
        }
        Text {
            width: parent.width
            text: column.title
            font.pixelSize: 22
            font.weight: Font.Black
            color: Colors.liveTVTextPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    ListView {
        id: list
        objectName: "channelList"
        anchors.top: header.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        clip: true
        spacing: 2
        bottomMargin: 18
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: column.rows
        ScrollBar.vertical: ScrollBar {}
        delegate: LiveTVChannelRow {
            width: ListView.view.width
            numberText: model.numberText
            name: model.name
            nowTitle: model.nowTitle ?? Texts.live
            logo: model.image
            initials: model.initials
            isSelected: model.selected
            liveText: Texts.live
            onClicked: column.channelSelected(model.id)
            Component.onCompleted: column.rowShown(model.id)
            ListView.onReused: column.rowShown(model.id)
        }
        // A page appended waits for the next frame to be laid out; a far
        // move of the list before it (the scroll bar dragged) would find the
        // change pending, drop its rows and make every row between the old
        // and the new place. Pages come outside the view's layout, so they
        // are laid out as they come.
        Connections {
            target: column.rows
            function onCountChanged() { list.forceLayout() }
        }
        footer: Item {
            width: ListView.view.width
            height: column.isLoadingNextPage ? 56 : 0
            BusyIndicator {
                anchors.centerIn: parent
                running: column.isLoadingNextPage
                visible: running
                scale: 0.8
            }
        }
    }
}
