import QtQuick
import ZumliTV.Kit
import ZumliTV.Services

// The selected channel has no guide, or its guide could not be loaded.
Rectangle {
    id: card

    property string channelName
    property bool failed: false
    readonly property bool tr: LocalizationManager.language === "tr"

    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.035)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.07)

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        Text {
            text: Texts.noEpg
            font.family: "monospace"
            font.pixelSize: 10
            font.bold: true
            font.letterSpacing: 1.4
            color: Colors.liveTVTextMuted
        }
        Text {
            width: parent.width
            text: card.channelName
            font.pixelSize: 17
            font.bold: true
            color: Colors.liveTVTextPrimary
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: card.failed ? Texts.guideCouldNotLoad : Texts.noGuideForChannel
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Colors.liveTVTextMuted
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
