import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A centred state of the subtitle sheet's results area: a spinner or a
// symbol above a short text.
Item {
    id: root

    property bool busy: false
    property string symbol: "captions.bubble"
    property color symbolColor: Colors.themeTextSecondary
    property string message

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: root.busy ? 8 : 10
        BusyIndicator {
            visible: root.busy
            running: root.busy && root.visible
            anchors.horizontalCenter: parent.horizontalCenter
        }
        SymbolIcon {
            visible: !root.busy
            name: root.symbol
            size: 28
            color: root.symbolColor
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            width: parent.width
            text: root.message
            font.pixelSize: 12
            color: Colors.themeTextSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
