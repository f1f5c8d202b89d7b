import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// A label over a value (up to three lines) on a faint rounded tile, at
// least 78 points high.
Rectangle {
    id: tile

    property string label
    property string value

    implicitHeight: Math.max(78, column.implicitHeight + 28)
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.03)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.06)

    Column {
        id: column
        x: 14
        y: 14
        width: tile.width - 28
        spacing: 7
        DetailCaption { text: tile.label }
        Text {
            width: parent.width
            text: tile.value
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: DetailStyle.textPrimary
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
