import QtQuick
import ZumliTV.Kit

// One episode of the selected season: number, title and length, a play
// circle; the playing one in amber; a thin amber bar for a started one.
Item {
    id: row

    required property int index
    required property string numberText
    required property string title
    required property string durationText
    required property bool isCurrent
    required property real progress
    signal clicked()

    implicitHeight: 58

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.isCurrent ? Qt.rgba(1, 0.72, 0.16, 0.14) : "transparent"
        border.width: 1
        border.color: row.isCurrent ? Qt.rgba(1, 0.72, 0.16, 0.75) : "transparent"
    }
    Text {
        id: number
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
    Column {
        anchors.left: number.right
        anchors.leftMargin: 13
        anchors.right: play.left
        anchors.rightMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            width: parent.width
            text: row.title
            font.pixelSize: 13
            font.bold: true
            color: "white"
            elide: Text.ElideRight
        }
        Text {
            visible: row.durationText !== ""
            text: row.durationText
            font.pixelSize: 11
            color: Qt.rgba(1, 1, 1, 0.46)
        }
    }
    Rectangle {
        id: play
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
