import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services

// The programme on air: its times, title, progress and percentage.
Rectangle {
    id: card

    // LiveTVScreenController.currentProgramme
    property var programme: ({})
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

        Item {
            width: parent.width
            height: texts.implicitHeight
            Column {
                id: texts
                width: parent.width - percent.width - 12
                spacing: 5
                Text {
                    text: Texts.nowPrefix + " " + (card.programme.startTime ?? "") + " - " + (card.programme.endTime ?? "")
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.bold: true
                    font.letterSpacing: 1.2
                    color: Colors.accent500
                }
                Text {
                    objectName: "nowTitle"
                    width: parent.width
                    text: card.programme.title ?? ""
                    font.pixelSize: 17
                    font.bold: true
                    color: Colors.liveTVTextPrimary
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Text {
                id: percent
                anchors.right: parent.right
                text: (card.programme.percent ?? 0) + "%"
                font.family: "monospace"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Colors.liveTVTextMuted
            }
        }
        ProgressBar {
            width: parent.width
            height: 4
            from: 0
            to: 1
            value: card.programme.progress ?? 0
            background: Rectangle { radius: 2; color: Qt.rgba(1, 1, 1, 0.1) }
            contentItem: Item {
                Rectangle {
                    width: parent.width * (card.programme.progress ?? 0)
                    height: parent.height
                    radius: 2
                    color: Colors.accent500
                }
            }
        }
    }
}
