import QtQuick
import ZumliTV.Kit
import ZumliTV.Services

// The selected channel has no guide.
Rectangle {
    id: card

    property string channelName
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
            text: card.tr ? "EPG YOK" : "NO EPG"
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
            text: card.tr ? "Bu kanal için yayın akışı bulunamadı. Oynat butonuyla kanalı tam player’da açabilirsin."
                          : "No stream found for this channel. Use the Play button to open it in the full player."
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Colors.liveTVTextMuted
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
