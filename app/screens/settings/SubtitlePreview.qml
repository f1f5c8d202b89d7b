import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// A sample caption drawn with the working copy's subtitle settings.
ColumnLayout {
    id: preview

    required property SettingsValues values

    Layout.fillWidth: true
    spacing: 8

    Text {
        Layout.alignment: Qt.AlignHCenter
        text: Texts.preview
        color: Colors.settingsCardTextMuted
        font.pixelSize: 10
        font.weight: Font.Medium
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 100
        radius: 8
        color: "black"

        Item {
            anchors.fill: parent
            anchors.margins: 8
            Rectangle {
                id: caption
                objectName: "previewCaption"
                readonly property int slot: SubtitleStyle.captionSlot(preview.values.position)
                anchors.horizontalCenter: parent.horizontalCenter
                y: slot === 0 ? 0 : slot === 1 ? (parent.height - height) / 2 : parent.height - height
                width: sample.implicitWidth + 16
                height: sample.implicitHeight + 8
                radius: 4
                color: {
                    const base = SubtitleStyle.drawnColor(preview.values.backgroundColor)
                    return Qt.rgba(base.r, base.g, base.b,
                                   SubtitleStyle.captionBackgroundOpacity(preview.values.backgroundColor,
                                                                          preview.values.backgroundOpacity))
                }
                border.width: preview.values.outline ? 1 : 0
                border.color: SubtitleStyle.drawnColor(preview.values.outlineColor)
                Text {
                    id: sample
                    anchors.centerIn: parent
                    text: Texts.sampleSubtitle
                    color: SubtitleStyle.drawnColor(preview.values.textColor)
                    font.pixelSize: SubtitleStyle.previewPointSize(preview.values.fontSize)
                    font.bold: preview.values.bold
                }
            }
        }
    }
}
