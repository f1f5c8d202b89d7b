import QtQuick

// A block title of the side panel: small monospaced capitals.
Text {
    property bool upperCase: true

    font.family: "monospace"
    font.pixelSize: 11
    font.bold: true
    font.letterSpacing: 2
    font.capitalization: upperCase ? Font.AllUppercase : Font.MixedCase
    color: Qt.rgba(1, 1, 1, 0.42)
}
