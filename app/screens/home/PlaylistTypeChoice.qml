import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// A selectable card of the add sheet (Xtream or M3U): icon tile, title and
// an upper-case subtitle. It reports clicks; the sheet owns the selection.
Rectangle {
    id: choice

    property string title
    property string subtitle
    property string icon
    property color accent: Colors.playlistModalCyan
    property bool isSelected: false
    signal clicked()

    implicitHeight: 62
    radius: 14
    color: isSelected ? Qt.rgba(accent.r, accent.g, accent.b, 0.11) : Qt.rgba(1, 1, 1, 0.055)
    border.width: 1
    border.color: isSelected ? Qt.rgba(accent.r, accent.g, accent.b, 0.44) : Qt.rgba(1, 1, 1, 0.1)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Rectangle {
            implicitWidth: 38
            implicitHeight: 38
            radius: 10
            color: choice.isSelected ? Qt.rgba(choice.accent.r, choice.accent.g, choice.accent.b, 0.15)
                                     : Qt.rgba(1, 1, 1, 0.04)
            SymbolIcon {
                anchors.centerIn: parent
                name: choice.icon
                size: 17
                color: choice.isSelected ? choice.accent : Qt.rgba(1, 1, 1, 0.58)
            }
        }
        ColumnLayout {
            spacing: 3
            Text {
                text: choice.title
                font.pixelSize: 13
                font.bold: true
                color: Qt.rgba(1, 1, 1, 0.96)
            }
            Text {
                text: choice.subtitle
                font.pixelSize: 11
                font.weight: Font.Medium
                font.family: "monospace"
                color: Qt.rgba(1, 1, 1, 0.38)
            }
        }
        Item { Layout.fillWidth: true }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: choice.clicked()
    }
}
