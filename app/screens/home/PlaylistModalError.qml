import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// The error block of the playlist sheets: a warning symbol and the message
// (at most three lines) on a rose wash.
Rectangle {
    id: block

    property string message

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    radius: 11
    color: Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.10)
    border.width: 1
    border.color: Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.28)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        SymbolIcon {
            name: "exclamationmark.triangle.fill"
            size: 14
            color: Colors.playlistModalRose
        }
        Text {
            objectName: "sheetError"
            Layout.fillWidth: true
            text: block.message
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.96)
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
