import QtQuick
import ZumliTV.Kit
import ZumliTV.Lists

// A channel of a list: logo, name and category, a play disc and remove; a
// channel the playlist no longer has shows a placeholder with remove only.
Item {
    id: tile

    // The entry shown (MacListSectionModel.entry), or none.
    property var entry: null
    readonly property int index: entry ? entry.row : -1
    readonly property bool found: entry ? entry.found : false
    readonly property string title: entry ? entry.title : ""
    readonly property string subtitle: entry ? entry.subtitle : ""
    readonly property string imageURL: entry ? entry.imageURL : ""
    property color accent
    property string missingTitle
    signal open()
    signal remove()

    readonly property bool hovered: found && hover.hovered

    implicitWidth: 360
    height: 86

    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Colors.listsCardFill
        border.width: 1
        border.color: tile.hovered ? Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.34) : Colors.listsHairline
    }
    // Logo, texts, play disc and remove button in a row, 10 from the edges
    // and 12 apart, centred on the tile's height; the play disc only for a
    // channel that is there.
    Rectangle {
        id: logoBox
        x: 10
        y: 10
        width: 118
        height: 66
        radius: 9
        color: Qt.rgba(1, 1, 1, 0.045)
        border.width: tile.found ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.08)
        clip: true
        SymbolIcon {
            anchors.centerIn: parent
            visible: !logo.ready
            name: "dot.radiowaves.left.and.right"
            size: tile.found ? 24 : 22
            font.weight: Font.Bold
            color: tile.found ? Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.4) : Colors.listsTextTertiary
        }
        CachedImage {
            id: logo
            objectName: "listTileImage"
            anchors.fill: parent
            anchors.margins: 6
            visible: tile.found && tile.imageURL !== ""
            source: tile.found ? tile.imageURL : ""
            fillMode: Image.PreserveAspectFit
            placeholder: null
        }
    }
    Column {
        id: texts
        x: logoBox.x + logoBox.width + 12
        y: (tile.height - height) / 2
        width: Math.max(0, (play.visible ? play.x : removeButton.x) - 12 - x)
        spacing: 6
        Text {
            width: texts.width
            text: tile.found ? tile.title : tile.missingTitle
            font.pixelSize: 13
            font.weight: Font.Bold
            color: tile.found ? Colors.listsTextPrimary : Colors.listsTextSecondary
            elide: tile.found ? Text.ElideRight : Text.ElideNone
            wrapMode: tile.found ? Text.NoWrap : Text.WordWrap
        }
        Text {
            visible: tile.found
            width: texts.width
            text: tile.subtitle
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
            elide: Text.ElideRight
        }
    }
    Rectangle {
        id: play
        visible: tile.found
        x: removeButton.x - 12 - width
        y: (tile.height - height) / 2
        width: 32
        height: 32
        radius: 16
        color: tile.accent
        SymbolIcon {
            anchors.centerIn: parent
            name: "play.fill"
            size: 12
            font.weight: Font.Bold
            color: "white"
        }
    }
    ListsRoundRemoveButton {
        id: removeButton
        objectName: "listChannelRemove"
        x: tile.width - 10 - width
        y: (tile.height - height) / 2
        diameter: 30
        fill: Qt.rgba(1, 1, 1, 0.055)
        symbolColor: Colors.listsTextSecondary
        bordered: false
        tooltip: tile.found ? Texts.removeFromList : ""
        onClicked: tile.remove()
    }
    MouseArea {
        // The open button: everything but the remove button.
        anchors.fill: parent
        anchors.rightMargin: 52
        enabled: tile.found
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.open()
    }
}
