import QtQuick
import ZumliTV.Kit
import ZumliTV.Player

// The gathered keyboard seek ("+30s") while it waits to be applied; the
// amount stays while the overlay fades out.
Rectangle {
    id: overlay

    required property SeekAccumulator seek
    readonly property bool shown: seek.accumulatedSeek !== 0

    objectName: "seekOverlay"
    implicitWidth: row.implicitWidth + 56
    implicitHeight: row.implicitHeight + 32
    radius: 16
    color: Qt.rgba(0, 0, 0, 0.7)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.2)
    enabled: false
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.01
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Behavior on scale { SpringAnimation { spring: 4; damping: 0.5 } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: overlay.seek.shownSeek > 0 ? "forward.fill" : "backward.fill"
            size: 32
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: overlay.seek.overlayText
            font.pixelSize: 36
            font.bold: true
            color: "white"
        }
    }
}
