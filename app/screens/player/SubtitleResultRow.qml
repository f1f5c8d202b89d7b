import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// One result of the subtitle sheet; a click anywhere downloads it.
Item {
    id: row

    required property int index
    required property string entryId
    required property string title
    required property string language
    required property bool hd
    required property bool hearingImpaired
    required property string downloadCount
    property bool downloading: false
    property color accent: Colors.accent500
    signal clicked()

    implicitHeight: content.implicitHeight + 20 + 1

    Row {
        id: content
        x: 14
        y: 10
        width: parent.width - 28
        spacing: 12

        Column {
            width: parent.width - 12 - trailing.width
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: row.title
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Colors.themeTextPrimary
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Row {
                spacing: 6
                SubtitleBadge { visible: row.language !== ""; text: row.language; fill: row.accent }
                SubtitleBadge { visible: row.hd; text: "HD"; fill: "blue" }
                SubtitleBadge { visible: row.hearingImpaired; text: "CC"; fill: "grey" }
                Row {
                    visible: row.downloadCount !== ""
                    spacing: 2
                    anchors.verticalCenter: parent.verticalCenter
                    SymbolIcon { name: "arrow.down.circle.fill"; size: 10; color: Colors.themeTextSecondary }
                    Text { text: row.downloadCount; font.pixelSize: 10; color: Colors.themeTextSecondary }
                }
            }
        }
        Item {
            id: trailing
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            BusyIndicator { anchors.fill: parent; visible: row.downloading; running: visible }
            SymbolIcon {
                anchors.centerIn: parent
                visible: !row.downloading
                name: "arrow.down.circle"
                size: 18
                color: row.accent
            }
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Colors.themeDivider }
    TapHandler { onTapped: row.clicked() }
}
