import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Lists

// A film or series of a list as a poster with its caption; a stored id the
// playlist no longer has shows as a placeholder that can only be removed.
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
    property string fallbackIcon
    property string badge
    property string missingTitle
    property string missingIcon
    signal open()
    signal remove()

    readonly property bool hovered: found && hover.hovered
    readonly property real posterWidth: width

    implicitWidth: 150
    height: captions.y + captions.height

    HoverHandler { id: hover }

    Item {
        id: poster
        width: tile.posterWidth
        height: tile.posterWidth * 1.5
        scale: tile.hovered ? 1.018 : 1
        Behavior on scale { NumberAnimation { duration: Motion.hover; easing.type: Easing.OutBack } }

        ListsShadow {
            anchors.fill: parent
            visible: tile.found
            radius: 10
            offsetY: 10
            blur: tile.hovered ? 18 : 12
            color: tile.hovered ? Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.24) : Qt.rgba(0, 0, 0, 0.32)
        }
        Rectangle {
            id: art
            anchors.fill: parent
            radius: 10
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: "#17212C" }
                GradientStop { position: 1; color: "#090B10" }
            }

            SymbolIcon {
                anchors.centerIn: parent
                visible: tile.found && !image.ready
                name: tile.fallbackIcon
                size: 38
                font.weight: Font.Bold
                color: Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.3)
            }
            // The artwork and what lies over it take the poster's corners
            // themselves.
            CachedImage {
                id: image
                objectName: "listTileImage"
                anchors.fill: parent
                cornerRadius: 10
                visible: tile.found && tile.imageURL !== ""
                source: tile.found ? tile.imageURL : ""
                fillMode: Image.PreserveAspectCrop
                placeholder: null
            }
            Rectangle {
                visible: tile.found
                anchors.fill: parent
                radius: 10
                gradient: Gradient {
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.4) }
                }
            }
            Rectangle {
                visible: tile.found
                x: 8; y: 8
                width: badgeText.implicitWidth + 14
                height: badgeText.implicitHeight + 8
                radius: 5
                color: Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.9)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: tile.badge
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.family: "monospace"
                    font.letterSpacing: 0.5
                    color: "white"
                }
            }
            // A stored id that is gone: its icon at its natural size in the
            // top-right corner itself, the remove button drawn over it.
            SymbolIcon {
                objectName: "listMissingIcon"
                visible: !tile.found
                anchors.top: parent.top
                anchors.right: parent.right
                name: tile.missingIcon
                size: 34
                font.weight: Font.Bold
                color: Colors.listsTextTertiary
            }
            // The play veil, made only while it shows.
            Loader {
                id: veil
                anchors.fill: parent
                opacity: tile.hovered ? 1 : 0
                active: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Motion.hover } }
                sourceComponent: Item {
                    Rectangle { anchors.fill: parent; radius: 10; color: Qt.rgba(0, 0, 0, 0.34) }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 46; height: 46; radius: 23
                        color: tile.accent
                        SymbolIcon {
                            anchors.centerIn: parent
                            anchors.horizontalCenterOffset: 1
                            name: "play.fill"
                            size: 18
                            font.weight: Font.Bold
                            color: "white"
                        }
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: tile.found
                cursorShape: Qt.PointingHandCursor
                onClicked: tile.open()
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: tile.found ? 1 : 0
            border.color: tile.hovered ? Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.55)
                                       : Qt.rgba(1, 1, 1, 0.06)
        }
        ListsRoundRemoveButton {
            objectName: "listTileRemove"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            bordered: tile.found
            tooltip: tile.found ? Texts.removeFromList : ""
            onClicked: tile.remove()
        }
    }

    Column {
        id: captions
        x: 4
        y: poster.height + 10
        width: tile.posterWidth - 8
        spacing: 3
        Text {
            width: captions.width
            text: tile.found ? tile.title : tile.missingTitle
            font.pixelSize: tile.found ? 13 : 12
            font.weight: Font.DemiBold
            color: tile.found ? Colors.listsTextPrimary : Colors.listsTextSecondary
            elide: Text.ElideRight
            horizontalAlignment: tile.found ? Text.AlignLeft : Text.AlignHCenter
        }
        Text {
            visible: tile.found
            width: captions.width
            text: tile.subtitle
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
            elide: Text.ElideRight
        }
        TapHandler {
            enabled: tile.found
            onTapped: tile.open()
        }
    }
}
