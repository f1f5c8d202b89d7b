import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// One episode of the current season: its picture (16 : 10) over the title
// and the "S01 · E05 · 45:10" line, on a faint rounded card that turns
// amber-edged under the pointer. A click plays the episode.
MouseArea {
    id: card

    property string title
    property string label
    property string badge
    property string imageUrl
    property real progress: -1
    readonly property bool isHovered: containsMouse
    // Room for a title of two lines and the label below it.
    readonly property real textBlockHeight: 14 + 34 + 6 + 15 + 14

    implicitHeight: width / 1.6 + textBlockHeight
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, card.isHovered ? 0.045 : 0.026)
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.InOutQuad } }
    }
    MacSeriesEpisodeThumbnail {
        id: thumbnail
        width: card.width
        height: card.width / 1.6
        url: card.imageUrl
        badge: card.badge
        progress: card.progress
    }
    // The outline, over the picture's edge.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: card.isHovered ? SeriesText.alpha(Colors.seriesAccent, 0.36) : Qt.rgba(1, 1, 1, 0.06)
        Behavior on border.color { ColorAnimation { duration: 120; easing.type: Easing.InOutQuad } }
    }
    Column {
        x: 14
        y: thumbnail.y + thumbnail.height + 14
        width: card.width - 28
        spacing: 6
        Text {
            objectName: "episodeTitle"
            width: parent.width
            text: card.title
            font.pixelSize: 13
            font.weight: Font.Bold
            color: DetailStyle.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "episodeLabel"
            width: parent.width
            text: card.label
            font.pixelSize: 11
            font.weight: Font.Medium
            font.family: "monospace"
            color: DetailStyle.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
