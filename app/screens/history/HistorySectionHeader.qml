import QtQuick
import ZumliTV.Kit

// A section's title and its count ("· 3"), on one baseline.
Row {
    id: header

    property string title
    property string countText

    spacing: 10

    Text {
        id: titleText
        text: header.title
        color: Colors.historyTextPrimary
        font.pixelSize: 23
        font.weight: Font.Black
    }
    Text {
        anchors.baseline: titleText.baseline
        text: header.countText
        color: Colors.historyTextTertiary
        font.pixelSize: 12
        font.bold: true
        font.family: "monospace"
    }
}
