import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// A line of the subtitle card: a muted symbol, the label and its control.
RowLayout {
    property string icon
    property string label
    default property alias control: controlBox.data

    Layout.fillWidth: true
    spacing: 8

    SymbolIcon {
        Layout.preferredWidth: 24
        name: parent.icon
        size: 15
        color: Colors.settingsCardTextMuted
    }
    Text {
        text: parent.label
        color: Colors.settingsCardText
        font.pixelSize: 14
    }
    Item { Layout.fillWidth: true }
    RowLayout {
        id: controlBox
        spacing: 8
    }
}
