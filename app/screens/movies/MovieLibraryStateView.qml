import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls
import ZumliTV.Kit

// The state card over the library: an icon badge (or a progress indicator
// while loading), a title, a message of up to four lines and an optional
// action below. It sits a little above the middle when there is room.
Item {
    id: state

    property string icon
    property string title
    property string message
    property bool isLoading: false
    default property alias action: actionSlot.data

    Rectangle {
        id: card
        objectName: "movieStateCard"
        anchors.horizontalCenter: parent.horizontalCenter
        // Spacers of at least 40 above and 120 below, centred between.
        y: Math.max(40, 40 + (state.height - 160 - height) / 2)
        width: Math.min(430, state.width - 64)
        height: column.implicitHeight + 56
        radius: 22
        color: Qt.rgba(0x11 / 255, 0x18 / 255, 0x20 / 255, 0.76)
        border.width: 1
        border.color: MovieStyle.white(0.08)

        Column {
            id: column
            anchors.centerIn: parent
            width: card.width - 56
            spacing: 16

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
                radius: 18
                color: MovieStyle.accentAt(0.12)
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: state.isLoading
                    running: visible
                    scale: 0.9
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !state.isLoading
                    name: state.icon
                    size: 28
                    color: MovieStyle.accent
                }
            }
            Column {
                width: parent.width
                spacing: 6
                Text {
                    objectName: "movieStateTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: state.title
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    color: MovieStyle.textPrimary
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "movieStateMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: state.message
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: MovieStyle.textMuted
                    wrapMode: Text.WordWrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                }
            }
            Item {
                id: actionSlot
                anchors.horizontalCenter: parent.horizontalCenter
                width: childrenRect.width
                height: childrenRect.height
            }
        }
    }
}
