import QtQuick
import ZumliTV.Kit
import ZumliTV.Episodes

// The series tag, the episode's code, the series' name and the episode's
// title, left of the bottom bar's buttons.
Column {
    id: block

    required property EpisodePlayerController controller

    spacing: 4

    Row {
        spacing: 8
        EpisodeSeriesTag {
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: block.controller.episodeCode
            font.family: "monospace"
            font.pixelSize: 11
            font.bold: true
            color: Colors.episodeAccent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: block.controller.seriesName
            font.family: "monospace"
            font.pixelSize: 11
            font.bold: true
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }
    Text {
        objectName: "episodeTitle"
        width: block.width
        text: block.controller.episodeTitle
        font.pixelSize: 22
        font.weight: Font.Black
        color: "white"
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
