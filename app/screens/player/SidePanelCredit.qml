import QtQuick
import QtQuick.Layouts

// A credit row of the side panel: an upper-case label and its value;
// absent without a value.
RowLayout {
    id: row

    property string label
    property string value

    visible: value !== ""
    spacing: 8

    Text {
        Layout.preferredWidth: 82
        Layout.alignment: Qt.AlignTop
        text: row.label.toUpperCase()
        font.pixelSize: 10
        font.bold: true
        font.family: "monospace"
        font.letterSpacing: 1.1
        color: Qt.rgba(1, 1, 1, 0.38)
    }
    Text {
        Layout.fillWidth: true
        text: row.value
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, 0.92)
        wrapMode: Text.Wrap
    }
}
