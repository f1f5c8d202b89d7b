import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// A row's label over its optional sub-label.
ColumnLayout {
    property string label
    property string sub

    spacing: 3
    Text {
        Layout.fillWidth: true
        text: parent.label
        color: Colors.settingsTextPrimary
        font.pixelSize: 14
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        visible: parent.sub.length > 0
        text: parent.sub
        color: Colors.settingsTextSecondary
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
