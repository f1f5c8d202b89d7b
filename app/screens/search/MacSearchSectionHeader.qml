import QtQuick

// A section's title and its count ("· 12"), on one baseline.
Row {
    id: header

    property string title
    property var count: 0

    spacing: 10

    Text {
        id: titleText
        text: header.title
        color: "white"
        font.pixelSize: 23
        font.weight: Font.Black
    }
    Text {
        anchors.baseline: titleText.baseline
        text: "· " + header.count
        color: Qt.rgba(1, 1, 1, 0.4)
        font.pixelSize: 12
        font.bold: true
        font.family: "monospace"
    }
}
