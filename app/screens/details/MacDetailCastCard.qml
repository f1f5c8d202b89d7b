import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// A cast member: a round portrait (or the name's initials) over the name
// and an optional second line. Not a button itself; the page wraps it.
Item {
    id: card

    property string name
    property string subtitle
    property url imageURL
    property color accent: "#22B8D4"
    readonly property bool isHovered: hover.hovered

    implicitWidth: 108
    implicitHeight: column.implicitHeight

    HoverHandler { id: hover }

    Column {
        id: column
        width: parent.width
        spacing: 10

        Item {
            id: avatar
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88

            SoftShadow {
                cornerRadius: 44
                blur: 16
                offsetY: 10
                color: card.isHovered ? card.accent : "black"
                strength: card.isHovered ? 0.20 : 0.25
            }
            Rectangle {
                anchors.fill: parent
                radius: 44
                color: Qt.rgba(1, 1, 1, 0.065)
                visible: !image.ready
                Text {
                    anchors.centerIn: parent
                    text: DetailFormat.initials(card.name)
                    font.pixelSize: 24
                    font.weight: Font.Black
                    color: Qt.rgba(DetailStyle.textPrimary.r, DetailStyle.textPrimary.g, DetailStyle.textPrimary.b, 0.84)
                }
            }
            // Cut round with transparent corners: the page shows around it.
            CachedImage {
                id: image
                objectName: "castPortrait"
                anchors.fill: parent
                source: card.imageURL
                fillMode: Image.PreserveAspectCrop
                cornerRadius: 44
                placeholder: null
            }
            Rectangle {
                anchors.fill: parent
                radius: 44
                color: "transparent"
                border.width: 1
                border.color: card.isHovered ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.55)
                                             : Qt.rgba(1, 1, 1, 0.10)
                Behavior on border.color { ColorAnimation { duration: 120 } }
            }
        }
        Column {
            width: 108
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 3
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.name
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Bold
                color: DetailStyle.textPrimary
            }
            Text {
                width: parent.width
                visible: card.subtitle !== ""
                horizontalAlignment: Text.AlignHCenter
                text: card.subtitle
                elide: Text.ElideRight
                font.pixelSize: 10
                font.weight: Font.Medium
                color: DetailStyle.textMuted
            }
        }
    }
}
