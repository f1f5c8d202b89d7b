import QtQuick
import ZumliTV.Kit

// One episode of the selected season: number, title and length, a play
// circle; the playing one in amber; a thin amber bar for a started one.
// Kept small: a list of many of these makes and reuses them while it
// scrolls.
Rectangle {
    id: row

    required property int index
    required property string numberText
    required property string title
    required property string durationText
    required property bool isCurrent
    required property real progress
    signal clicked()

    implicitHeight: 58
    radius: 8
    color: isCurrent ? Qt.rgba(1, 0.72, 0.16, 0.14) : "transparent"
    border.width: 1
    border.color: isCurrent ? Qt.rgba(1, 0.72, 0.16, 0.75) : "transparent"

    Text {
        x: 12
        width: 30
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.numberText
        font.family: "monospace"
        font.pixelSize: 14
        font.bold: true
        color: row.isCurrent ? Colors.episodeAccent : Qt.rgba(1, 1, 1, 0.48)
    }
    // The title, and the length under it (4 points apart) when known.
    Text {
        id: title
        x: 55
        width: row.width - 55 - 53
        y: (row.height - (row.durationText === "" ? implicitHeight : implicitHeight + 4 + length.implicitHeight)) / 2
        text: row.title
        font.pixelSize: 13
        font.bold: true
        color: "white"
        elide: Text.ElideRight
    }
    Text {
        id: length
        x: 55
        y: title.y + title.implicitHeight + 4
        visible: row.durationText !== ""
        text: row.durationText
        font.pixelSize: 11
        color: Qt.rgba(1, 1, 1, 0.46)
    }
    Rectangle {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        radius: 14
        color: row.isCurrent ? Colors.episodeAccent : Qt.rgba(1, 1, 1, 0.08)
        SymbolIcon {
            anchors.centerIn: parent
            name: "play.fill"
            size: 10
            color: "white"
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        visible: row.progress > 0
        width: row.width * row.progress
        height: 2
        color: Colors.episodeAccent
    }
    TapHandler { onTapped: row.clicked() }
}
