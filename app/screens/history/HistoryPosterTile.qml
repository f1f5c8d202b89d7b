import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A watched film or series: the poster with the kind badge, the watched
// share and the remove button, then the title and the kind with the age.
// A click on the poster or the caption opens it.
Item {
    id: tile
    objectName: "historyPosterTile"

    // The entry as HistoryRowsModel.at gives it.
    property var entry: ({})
    readonly property string title: entry.title ?? ""
    readonly property string image: entry.image ?? ""
    readonly property string age: entry.age ?? ""
    readonly property string kindLabel: entry.kindLabel ?? ""
    readonly property string kindSymbol: entry.kindSymbol ?? ""
    readonly property string kindColor: entry.kindColor ?? "#22B8D4"
    readonly property real progress: entry.progress ?? -1
    property bool turkish: false

    signal open()
    signal remove()

    readonly property bool hovered: hover.hovered
    readonly property color kindTint: kindColor

    implicitHeight: poster.height + 10 + caption.implicitHeight

    HoverHandler { id: hover }

    Item {
        id: poster
        width: tile.width
        height: Math.round(tile.width * 1.5)
        scale: tile.hovered ? 1.018 : 1
        Behavior on scale { SpringMotion { response: 0.26; dampingFraction: 0.84 } }

        SoftShadow {
            anchors.fill: parent
            cornerRadius: 10
            color: tile.hovered ? Colors.historyAccent : "black"
            strength: tile.hovered ? 0.22 : 0.28
            blur: tile.hovered ? 18 : 12
            offsetY: 10
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            clip: true
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: "#17212C" }
                GradientStop { position: 1; color: "#090B10" }
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: tile.kindSymbol
                size: 34
                color: Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.32)
            }
            // A clip is square: the artwork and the shade take the poster's
            // corners themselves.
            CachedImage {
                anchors.fill: parent
                cornerRadius: 10
                visible: tile.image.length > 0
                source: tile.image
                fillMode: Image.PreserveAspectCrop
                placeholder: Component { Item {} }
            }
            Rectangle {
                objectName: "historyPosterShade"
                anchors.fill: parent
                radius: 10
                gradient: Gradient {
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.62) }
                }
            }
            Rectangle {
                x: 9
                y: 9
                width: badgeRow.implicitWidth + 16
                height: badgeRow.implicitHeight + 10
                radius: height / 2
                color: Qt.rgba(tile.kindTint.r, tile.kindTint.g, tile.kindTint.b, 0.9)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 5
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: tile.kindSymbol
                        size: 9
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tile.kindLabel
                        color: "white"
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.family: "monospace"
                    }
                }
            }
            Item {
                objectName: "historyProgress"
                visible: tile.progress > 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 10
                height: 4
                Rectangle { anchors.fill: parent; radius: 2; color: Qt.rgba(1, 1, 1, 0.22) }
                Rectangle {
                    width: parent.width * Math.min(1, Math.max(0, tile.progress))
                    height: parent.height
                    radius: 2
                    color: Colors.historyAccent
                }
            }
            Rectangle {
                anchors.fill: parent
                visible: opacity > 0
                opacity: tile.hovered ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Motion.hover } }
                color: Qt.rgba(0, 0, 0, 0.32)
                Rectangle {
                    anchors.centerIn: parent
                    width: 46
                    height: 46
                    radius: 23
                    color: Colors.historyAccent
                    SymbolIcon {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: 1
                        name: "play.fill"
                        size: 17
                        color: "white"
                    }
                }
            }
            TapHandler { onTapped: tile.open() }
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: tile.hovered ? Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.55)
                                       : Qt.rgba(1, 1, 1, 0.07)
        }
        HistoryRemoveButton {
            objectName: "historyRemove"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            turkish: tile.turkish
            onClicked: tile.remove()
        }
    }

    Column {
        id: caption
        anchors.top: poster.bottom
        anchors.topMargin: 10
        x: 2
        width: tile.width - 4
        spacing: 5
        Text {
            width: parent.width
            text: tile.title
            color: Colors.historyTextPrimary
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            width: parent.width
            spacing: 7
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: tile.kindLabel
                color: tile.kindTint
                font.pixelSize: 10
                font.weight: Font.Black
                font.family: "monospace"
                font.letterSpacing: 0.8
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
            }
        }
        TapHandler { onTapped: tile.open() }
    }
}
