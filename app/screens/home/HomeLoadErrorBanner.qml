import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// Under the hero when the last load of the catalogue failed: the warning,
// the reason and a button that loads the catalogue again.
Rectangle {
    id: banner

    property string message
    signal retryClicked()

    implicitHeight: row.implicitHeight + 24
    radius: 11
    color: Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.10)
    border.width: 1
    border.color: Qt.rgba(Colors.playlistModalRose.r, Colors.playlistModalRose.g, Colors.playlistModalRose.b, 0.28)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        SymbolIcon {
            name: "exclamationmark.triangle.fill"
            size: 14
            color: Colors.playlistModalRose
        }
        Text {
            objectName: "homeLoadError"
            Layout.fillWidth: true
            text: banner.message
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Colors.dashboardTextPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "homeLoadRetry"
            implicitWidth: retryLabel.implicitWidth + 28
            implicitHeight: 30
            radius: 8
            color: Colors.dashboardCyan
            Text {
                id: retryLabel
                anchors.centerIn: parent
                text: Texts.retry
                font.pixelSize: 12
                font.bold: true
                color: Colors.dashboardInk
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: banner.retryClicked()
            }
        }
    }
}
