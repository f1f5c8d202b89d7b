import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// A section title of the detail pages, with "· <count>" after it when a
// count is given (a negative count means none).
Row {
    id: heading

    property string title
    property int count: -1

    spacing: 10

    Text {
        id: titleText
        text: heading.title
        font.pixelSize: 22
        font.weight: Font.Black
        color: DetailStyle.textPrimary
    }
    Text {
        visible: heading.count >= 0
        anchors.baseline: titleText.baseline
        text: "· " + heading.count
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.family: "monospace"
        color: DetailStyle.textMuted
    }
}
