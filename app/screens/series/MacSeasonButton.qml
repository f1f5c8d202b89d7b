import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// A season chip: "SEASON" over the number ("01") and the episode count,
// amber-tinted while it is the current season. A click selects it.
MouseArea {
    id: button

    property string number
    property string countText
    property bool isSelected: false

    implicitHeight: column.implicitHeight + 32
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: button.isSelected ? SeriesText.alpha(Colors.seriesAccent, 0.13) : Qt.rgba(1, 1, 1, 0.028)
        border.width: 1
        border.color: button.isSelected ? SeriesText.alpha(Colors.seriesAccent, 0.5) : Qt.rgba(1, 1, 1, 0.06)
    }
    Column {
        id: column
        x: 16
        y: 16
        width: button.width - 32
        spacing: 8
        Text {
            text: Texts.seasonCaption
            font.pixelSize: 10
            font.weight: Font.Black
            font.family: "monospace"
            font.letterSpacing: 1.2
            color: button.isSelected ? Colors.seriesAccent : DetailStyle.textMuted
        }
        Text {
            objectName: "seasonNumber"
            text: button.number
            font.pixelSize: 36
            font.weight: Font.Black
            color: DetailStyle.textPrimary
            maximumLineCount: 1
        }
        Text {
            objectName: "seasonCount"
            width: parent.width
            text: button.countText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: DetailStyle.textMuted
            elide: Text.ElideRight
        }
    }
}
