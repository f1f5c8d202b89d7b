import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The card over the library while it loads, fails or finds nothing: a
// badge with the symbol (a spinner while loading), title, message and, for
// a failure, the retry button.
Item {
    id: state

    property string icon
    property string title
    property string message
    property bool isLoading
    property bool showsRetry
    signal retry()

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(40, (parent.height - height - 80) / 2)
        width: Math.min(430, parent.width - 64)
        height: column.implicitHeight + 56
        radius: 22
        color: Colors.seriesCardFill
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)

        ColumnLayout {
            id: column
            anchors.centerIn: parent
            width: card.width - 56
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 72; height: 72; radius: 18
                color: SeriesText.alpha(Colors.seriesAccent, 0.12)
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: state.isLoading
                    running: visible
                    scale: 0.9
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !state.isLoading
                    name: state.icon; size: 28; font.bold: true
                    color: Colors.seriesAccent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "seriesStateTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: state.title
                    font.pixelSize: 22; font.bold: true
                    color: DetailStyle.textPrimary
                }
                Text {
                    objectName: "seriesStateMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: state.message
                    wrapMode: Text.WordWrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.pixelSize: 14; font.weight: Font.Medium
                    color: DetailStyle.textMuted
                }
            }
            Button {
                objectName: "seriesRetryButton"
                Layout.alignment: Qt.AlignHCenter
                visible: state.showsRetry
                text: Texts.retry
                highlighted: true
                tint: Colors.seriesAccent
                ink: Colors.seriesBackground
                onClicked: state.retry()
            }
        }
    }
}
