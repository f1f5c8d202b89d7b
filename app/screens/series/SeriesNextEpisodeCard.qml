import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The episode the play button would play: its picture, "NEXT EPISODE" or
// "CONTINUE", its title and place in the series, and an amber play disc.
// A click plays it from its saved position.
MouseArea {
    id: card

    required property SeriesDetailController controller

    implicitHeight: 112 + 32
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 15
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: SeriesText.alpha(Colors.seriesAccent, 0.13) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.028) }
        }
        border.width: 1
        border.color: SeriesText.alpha(Colors.seriesAccent, 0.28)
    }
    MacSeriesEpisodeThumbnail {
        id: thumbnail
        objectName: "nextEpisodeThumbnail"
        x: 16
        y: 16
        width: 180
        height: 112
        url: card.controller.resumeImageUrl
        badge: card.controller.resumeBadge
        progress: card.controller.resumeProgress
    }
    Column {
        anchors.left: thumbnail.right
        anchors.leftMargin: 18
        anchors.right: disc.left
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Rectangle {
            width: kicker.implicitWidth + 16
            height: 22
            radius: 5
            color: Colors.seriesAccent
            Text {
                id: kicker
                objectName: "nextEpisodeKicker"
                anchors.centerIn: parent
                text: card.controller.resumeKicker
                font.pixelSize: 10
                font.weight: Font.Black
                font.family: "monospace"
                font.letterSpacing: 1.1
                color: "white"
            }
        }
        Text {
            objectName: "nextEpisodeTitle"
            width: parent.width
            text: card.controller.resumeTitle
            font.pixelSize: 19
            font.weight: Font.Black
            color: DetailStyle.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            width: parent.width
            text: card.controller.resumePositionLine
            font.pixelSize: 12
            font.weight: Font.Medium
            color: DetailStyle.textMuted
            elide: Text.ElideRight
        }
    }
    Item {
        id: disc
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 46
        height: 46
        SoftShadow {
            cornerRadius: 23
            blur: 18
            offsetY: 8
            color: Colors.seriesAccent
            strength: 0.42
        }
        Rectangle {
            anchors.fill: parent
            radius: 23
            color: Colors.seriesAccent
        }
        SymbolIcon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 1
            name: "play.fill"
            size: 17
            font.bold: true
            color: "white"
        }
    }
}
