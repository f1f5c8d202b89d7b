import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// One row of the category rail: symbol, folder, name in capitals and count;
// the selected row is amber with a marker bar and a fading fill.
MouseArea {
    id: row

    required property string categoryId
    required property string title
    required property string icon
    required property string count
    required property bool selected
    required property bool isAll

    implicitHeight: content.implicitHeight + 22
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        visible: row.selected
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: SeriesText.alpha(Colors.seriesAccent, 0.18) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    HoverFade { id: fade; hovered: row.containsMouse }
    Rectangle {
        objectName: "railRowHoverFill"
        anchors.fill: parent
        visible: !row.selected
        opacity: fade.level
        color: Qt.rgba(1, 1, 1, 0.035)
    }
    Rectangle {
        width: 2
        height: parent.height
        color: row.selected ? Colors.seriesAccent : "transparent"
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 16
        spacing: 11

        SymbolIcon {
            Layout.preferredWidth: 18
            name: row.icon
            size: 14
            font.weight: Font.DemiBold
            color: row.selected ? Colors.seriesAccent : SeriesText.alpha(DetailStyle.textMuted, 0.75)
        }
        SymbolIcon {
            name: "folder"
            size: 12
            color: row.selected ? Colors.seriesAccent : SeriesText.alpha(DetailStyle.textMuted, 0.55)
        }
        Text {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            text: row.title.toUpperCase()
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: row.selected ? Font.Bold : Font.DemiBold
            font.letterSpacing: 0.5
            color: row.selected ? DetailStyle.textPrimary : fade.mix(DetailStyle.textMuted, DetailStyle.textPrimary)
        }
        Text {
            text: row.count
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.family: "monospace"
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            color: row.selected ? Colors.seriesAccent : SeriesText.alpha(DetailStyle.textMuted, 0.78)
        }
    }
}
