import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A centred card with an icon tile (or a spinner), a title, a message and
// an optional action below.
Item {
    id: state

    property string icon
    property string title
    property string message
    property bool isLoading
    default property alias action: actionSlot.data

    Rectangle {
        id: card
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        width: Math.min(420, state.width - 64)
        height: content.implicitHeight + 56
        radius: 22
        color: Qt.rgba(0x11 / 255, 0x18 / 255, 0x20 / 255, 0.76)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 56
            spacing: 16

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
                radius: 18
                color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.12)
                BusyIndicator {
                    anchors.centerIn: parent
                    running: state.isLoading
                    visible: state.isLoading
                    scale: 0.9
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !state.isLoading
                    name: state.icon
                    size: 28
                    color: Colors.accent500
                }
            }
            Column {
                width: parent.width
                spacing: 6
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: state.title
                    font.pixelSize: 22
                    font.bold: true
                    color: Colors.liveTVTextPrimary
                    wrapMode: Text.WordWrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: state.message
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Colors.liveTVTextMuted
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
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
