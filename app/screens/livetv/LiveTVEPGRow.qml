import QtQuick
import ZumliTV.Kit
import ZumliTV.Services

// A following programme: start time, title and description, duration.
Rectangle {
    id: row

    // One entry of LiveTVScreenController.upcomingProgrammes
    property var programme: ({})
    readonly property bool tr: LocalizationManager.language === "tr"

    implicitHeight: Math.max(texts.implicitHeight, 16) + 20
    radius: 9
    color: Qt.rgba(1, 1, 1, 0.025)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.05)

    Row {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12
        Text {
            width: 58
            anchors.verticalCenter: parent.verticalCenter
            text: row.programme.startTime ?? ""
            font.family: "monospace"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Colors.liveTVTextMuted
        }
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 58 - duration.width - 2 * parent.spacing
            spacing: 2
            Text {
                width: parent.width
                text: row.programme.title ?? ""
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Colors.liveTVTextPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: row.programme.description ?? ""
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Colors.liveTVTextMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            id: duration
            anchors.verticalCenter: parent.verticalCenter
            text: (row.programme.minutes ?? 0) + " " + Texts.minutesSuffix
            font.family: "monospace"
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Qt.rgba(Colors.liveTVTextMuted.r, Colors.liveTVTextMuted.g, Colors.liveTVTextMuted.b, 0.75)
        }
    }
}
