import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Player

// The subtitle size chips and a sample in the stored style.
ColumnLayout {
    id: section

    required property TrackSelectorController tracks
    property color accent: Colors.accent500

    spacing: 12

    Text {
        text: Texts.subtitleSizeTitle
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: "white"
    }
    Row {
        spacing: 8
        Repeater {
            model: section.tracks.subtitleSizes
            Rectangle {
                required property var modelData
                objectName: "subtitleSize_" + modelData.raw
                width: label.implicitWidth + 28
                height: label.implicitHeight + 16
                radius: 8
                color: modelData.selected ? section.accent : Qt.rgba(1, 1, 1, 0.1)
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: Texts[modelData.textKey]
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: parent.modelData.selected ? "black" : "white"
                }
                TapHandler { onTapped: section.tracks.selectSubtitleSize(parent.modelData.raw) }
            }
        }
    }
    Rectangle {
        Layout.topMargin: 8
        implicitWidth: sample.implicitWidth + 24
        implicitHeight: sample.implicitHeight + 12
        radius: 4
        color: section.tracks.sampleBackground
        Text {
            id: sample
            anchors.centerIn: parent
            text: Texts.sampleSubtitleText
            font.pixelSize: section.tracks.samplePixelSize
            font.bold: section.tracks.sampleBold
            color: section.tracks.sampleTextColor
        }
    }
}
