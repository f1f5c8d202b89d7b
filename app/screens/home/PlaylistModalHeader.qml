import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// The header band of a playlist sheet: icon tile, eyebrow, title, subtitle
// and the close button, over a diagonal wash of the accent.
Item {
    id: header

    property string eyebrow
    property string title
    property string subtitle
    property string icon
    property color accent: Colors.playlistModalCyan
    signal closeClicked()

    // The panel's corner radius: the wash takes its round top corners.
    property real cornerRadius: 0

    implicitHeight: row.implicitHeight + 56

    // The wash runs from the top-left to the bottom-right corner and takes
    // the panel's round top corners.
    RoundedGradient {
        objectName: "modalHeaderFill"
        anchors.fill: parent
        radius: header.cornerRadius
        squareBottom: true
        stops: [Qt.rgba(header.accent.r, header.accent.g, header.accent.b, 0.12), Qt.rgba(1, 1, 1, 0.018)]
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 28
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 54
            implicitHeight: 54
            radius: 14
            color: Qt.rgba(header.accent.r, header.accent.g, header.accent.b, 0.15)
            border.width: 1
            border.color: Qt.rgba(header.accent.r, header.accent.g, header.accent.b, 0.38)
            SymbolIcon {
                anchors.centerIn: parent
                name: header.icon
                size: 23
                color: header.accent
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: header.eyebrow
                font.pixelSize: 10
                font.bold: true
                font.family: "monospace"
                font.letterSpacing: 1.7
                color: header.accent
            }
            Text {
                objectName: "sheetTitle"
                Layout.fillWidth: true
                text: header.title
                font.pixelSize: 28
                font.weight: Font.Black
                color: Qt.rgba(1, 1, 1, 0.96)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 21
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "sheetSubtitle"
                Layout.fillWidth: true
                text: header.subtitle
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.58)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Rectangle {
            objectName: "sheetClose"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 32
            implicitHeight: 32
            radius: 9
            color: Qt.rgba(1, 1, 1, 0.045)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
            SymbolIcon {
                anchors.centerIn: parent
                name: "xmark"
                size: 13
                font.bold: true
                color: Qt.rgba(1, 1, 1, 0.58)
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: header.closeClicked()
            }
        }
    }
}
