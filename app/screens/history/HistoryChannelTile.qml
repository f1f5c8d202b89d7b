import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A watched live channel: thumbnail with the live badge, title, age, the
// arrow that lights up on hover and the remove button. A click anywhere
// else opens it.
Item {
    id: tile

    // The entry as HistoryRowsModel.at gives it.
    property var entry: ({})
    readonly property string title: entry.title ?? ""
    readonly property string image: entry.image ?? ""
    readonly property string age: entry.age ?? ""
    property bool turkish: false

    signal open()
    signal remove()

    readonly property bool hovered: hover.hovered
    readonly property string liveText: Texts.liveNow
    readonly property color live: "#EF4444"

    implicitHeight: 86

    HoverHandler { id: hover }

    SoftShadow {
        anchors.fill: card
        cornerRadius: 14
        color: tile.hovered ? Colors.historyAccent : "black"
        strength: tile.hovered ? 0.14 : 0.2
        blur: tile.hovered ? 16 : 10
        offsetY: 8
    }
    Rectangle {
        id: card
        objectName: "historyChannelCard"
        anchors.fill: parent
        radius: 14
        color: Colors.historyCardFill
        border.width: 1
        border.color: tile.hovered ? Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.34)
                                   : Colors.historyHairline
        Behavior on border.color { ColorAnimation { duration: Motion.hover } }

        TapHandler { onTapped: tile.open() }

        Rectangle {
            id: thumbnail
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 118
            height: 66
            radius: 9
            clip: true
            color: Qt.rgba(1, 1, 1, 0.045)
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: "#17212C" }
                GradientStop { position: 1; color: "#090B10" }
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: "dot.radiowaves.left.and.right"
                size: 24
                color: Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.4)
            }
            CachedImage {
                anchors.fill: parent
                visible: tile.image.length > 0
                source: tile.image
                fillMode: Image.PreserveAspectFit
                placeholder: Component { Item {} }
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.3) }
                }
            }
            Rectangle {
                x: 7
                y: 7
                width: badgeRow.implicitWidth + 14
                height: badgeRow.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(tile.live.r, tile.live.g, tile.live.b, 0.92)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "dot.radiowaves.left.and.right"
                        size: 9
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tile.liveText
                        color: "white"
                        font.pixelSize: 9
                        font.weight: Font.Black
                        font.family: "monospace"
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.08)
            }
        }

        Column {
            anchors.left: thumbnail.right
            anchors.leftMargin: 12
            anchors.right: arrow.left
            anchors.rightMargin: 10 + 28 + 12 // the remove button beside the arrow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                width: parent.width
                text: tile.title
                color: Colors.historyTextPrimary
                font.pixelSize: 13
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                width: parent.width
                spacing: 7
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.liveText
                    color: tile.live
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.family: "monospace"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "·"
                    color: Colors.historyTextTertiary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.age
                    color: Colors.historyTextSecondary
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
            }
        }

        Rectangle {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            radius: 15
            color: tile.hovered ? Colors.historyAccent : Qt.rgba(1, 1, 1, 0.055)
            Behavior on color { ColorAnimation { duration: Motion.hover } }
            SymbolIcon {
                anchors.centerIn: parent
                name: "arrow.right"
                size: 12
                color: tile.hovered ? "white" : Colors.historyTextTertiary
            }
        }
    }

    // 16 in from the card's top and trailing edges, over the upper part
    // of the arrow; a click on it removes and does not open.
    HistoryRemoveButton {
        objectName: "historyRemove"
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        turkish: tile.turkish
        onClicked: tile.remove()
    }
}
