import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Details

// A live channel of the search results: logo (or initials), live marker,
// name, fixed sub-line and quality label, and a heart while the pointer is
// over it. The card stretches to the width it is given; the caller adds its
// own click action.
Rectangle {
    id: card

    property var channel
    readonly property var facts: CardFacts.channel(channel)
    readonly property color accent: Colors.accent500
    property bool isFavorite: false
    // Nothing fills the bar: the card shows no programme progress.
    readonly property real progress: 0
    readonly property real imageHeight: 140
    readonly property bool isHovered: hover.hovered

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 24
    radius: 24
    color: Colors.themeCard
    border.width: 1
    border.color: isHovered ? Qt.rgba(accent.r, accent.g, accent.b, 0.5) : Colors.themeDivider

    Component.onCompleted: isFavorite = FavoriteMarks.isFavoriteChannel(channel)
    onChannelChanged: isFavorite = FavoriteMarks.isFavoriteChannel(channel)

    HoverHandler { id: hover }

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 12

        Item {
            width: parent.width
            height: card.imageHeight
            clip: true

            Rectangle { anchors.fill: parent; radius: 12; color: Colors.themeCard }
            Item {
                anchors.fill: parent
                opacity: card.isHovered ? 1 : 0.85
                scale: card.isHovered ? 1.03 : 1
                Behavior on scale { SpringMotion { response: 0.3; dampingFraction: 0.75 } }
                Behavior on opacity { SpringMotion { response: 0.3; dampingFraction: 0.75 } }
                Rectangle {
                    anchors.fill: parent
                    visible: !logo.ready
                    color: Colors.themeCard
                    Rectangle {
                        anchors.centerIn: parent
                        width: initials.implicitWidth + 16
                        height: initials.implicitHeight + 16
                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.10)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.20)
                        Text {
                            id: initials
                            anchors.centerIn: parent
                            text: card.facts.initials
                            font.pixelSize: 20
                            font.weight: Font.Bold
                            font.letterSpacing: 2
                            color: "white"
                        }
                    }
                }
                CachedImage {
                    id: logo
                    anchors.fill: parent
                    source: card.facts.logo
                    fillMode: Image.PreserveAspectFit
                    placeholder: null
                }
            }
            Rectangle {
                visible: card.facts.live
                x: 8; y: 8
                width: liveRow.implicitWidth + 16
                height: liveRow.implicitHeight + 8
                radius: 4
                color: Qt.rgba(1, 0, 0, 0.9)
                Row {
                    id: liveRow
                    anchors.centerIn: parent
                    spacing: 4
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6; height: 6; radius: 3
                        color: Qt.rgba(1, 1, 1, 0.9)
                    }
                    Text {
                        text: Texts.live
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        font.letterSpacing: 1
                        color: "white"
                    }
                }
            }
            MouseArea {
                id: heart
                objectName: "channelCardHeart"
                visible: card.isHovered
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                width: 32
                height: 32
                cursorShape: Qt.PointingHandCursor
                onClicked: card.isFavorite = FavoriteMarks.change(heart, () => FavoriteMarks.toggleChannel(card.channel, card.isFavorite))
                Rectangle { anchors.fill: parent; radius: 16; color: Qt.rgba(0, 0, 0, 0.35) }
                SymbolIcon {
                    anchors.centerIn: parent
                    name: card.isFavorite ? "heart.fill" : "heart"
                    size: 16
                    color: card.isFavorite ? card.accent : "white"
                }
                FavoritesFullNotice {}
            }
        }
        Column {
            width: parent.width
            spacing: 6
            Text {
                width: parent.width
                text: card.facts.name
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: card.isHovered ? card.accent : Colors.themeTextPrimary
            }
            Item {
                width: parent.width
                height: Math.max(programText.implicitHeight, hdBadge.height)
                Text {
                    id: programText
                    anchors.left: parent.left
                    anchors.right: hdBadge.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.programName
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Colors.themeTextMuted
                }
                Rectangle {
                    id: hdBadge
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: hdText.implicitWidth + 12
                    height: hdText.implicitHeight + 6
                    radius: 4
                    color: "transparent"
                    border.width: 1
                    border.color: Colors.themeDivider
                    Text {
                        id: hdText
                        anchors.centerIn: parent
                        text: Texts.hd
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: Colors.themeTextMuted
                    }
                }
            }
            Item {
                width: parent.width
                height: 14
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 4
                    radius: 2
                    color: Colors.themeCard
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width * card.progress
                    height: 4
                    radius: 2
                    color: card.accent
                }
            }
        }
    }
}
