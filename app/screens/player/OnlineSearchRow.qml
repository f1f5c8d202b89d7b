import QtQuick
import ZumliTV.Kit

// Opens the online subtitle search from the track selector.
Rectangle {
    id: row

    property color accent: Colors.accent500
    signal clicked()

    objectName: "onlineSubtitleSearchRow"
    implicitHeight: content.implicitHeight + 20
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.05)

    Row {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        SymbolIcon { name: "globe"; size: 13; color: row.accent }
        Text {
            text: Texts.searchOnlineSubtitles
            font.pixelSize: 13
            font.weight: Font.Medium
            color: row.accent
        }
    }
    TapHandler { onTapped: row.clicked() }
}
