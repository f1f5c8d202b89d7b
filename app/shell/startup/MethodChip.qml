import QtQuick
import ZumliTV.Kit

// "API Login" or "M3U Link": filled with the accent while selected.
Rectangle {
    id: chip

    property string symbol
    property string label
    property bool selected: false
    signal clicked()

    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 16
    radius: 8
    color: selected ? Colors.accent500 : Colors.themeCard

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.symbol
            size: 13
            color: label.color
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: chip.selected ? "white" : Colors.themeTextMuted
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    TapHandler { onTapped: chip.clicked() }
}
