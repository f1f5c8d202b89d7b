import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// One count column of a dashboard row: the number ("—" muted when absent)
// over its label, 72 wide.
Column {
    property string value
    property bool present
    property string label

    width: 72
    spacing: 2
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.value
        font.pixelSize: 17
        font.weight: Font.Black
        color: parent.present ? Colors.dashboardTextPrimary : Colors.dashboardTextMuted
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: parent.label
        font.pixelSize: 9
        font.bold: true
        font.family: "monospace"
        font.letterSpacing: 1.2
        color: Colors.dashboardTextMuted
    }
}
