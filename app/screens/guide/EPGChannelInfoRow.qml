import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide
import ZumliTV.Metadata

// The channel cell of a guide row: number, logo (or initials), name and the
// category (or the live label). A click opens the channel in live TV.
// Placed by hand (no positioners): a row is re-filled for another channel
// many times a second while the guide scrolls.
Rectangle {
    id: cell

    property string number
    property string name
    property string logo
    property string initials
    property string categoryName
    signal tapped()

    color: Qt.rgba(0, 0, 0, 0.12)

    Text {
        x: 14
        width: 32
        anchors.verticalCenter: parent.verticalCenter
        text: cell.number
        font.family: "monospace"
        font.pixelSize: 11
        font.bold: true
        color: EPGPalette.textTertiary
    }
    Rectangle {
        x: 56
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 30
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.055)
        border.color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        clip: true

        CachedImage {
            anchors.fill: parent
            anchors.margins: 1
            source: cell.logo
            fillMode: Image.PreserveAspectFit
            placeholder: Component {
                Text {
                    text: cell.initials
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 10
                    font.weight: Font.Black
                    color: EPGPalette.textPrimary
                }
            }
        }
    }
    // The name over the category, the pair centred in the cell.
    Text {
        id: nameText
        x: 108
        y: (cell.height - height - 3 - categoryText.height) / 2
        width: cell.width - 28 - 32 - 42 - 20
        text: cell.name
        elide: Text.ElideRight
        font.pixelSize: 13
        font.bold: true
        color: EPGPalette.textPrimary
    }
    Text {
        id: categoryText
        x: 108
        y: nameText.y + nameText.height + 3
        width: nameText.width
        text: cell.categoryName !== "" ? cell.categoryName : Texts.live
        elide: Text.ElideRight
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: EPGPalette.textTertiary
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: EPGPalette.hairline
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: EPGPalette.hairlineAt(0.78)
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.tapped()
    }
}
