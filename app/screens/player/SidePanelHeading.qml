import QtQuick

// A small spaced heading of the side panel ("OYUNCULAR").
Text {
    font.pixelSize: 11
    font.bold: true
    font.family: "monospace"
    font.letterSpacing: 2
    color: Qt.rgba(1, 1, 1, 0.42)
}
