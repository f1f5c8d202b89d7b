import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// An on/off setting with an icon, a title over a subtitle and a switch in
// the palette's accent.
RowLayout {
    id: row

    property string title
    property string subtitle
    property string icon
    property bool checked
    signal toggled(bool value)

    spacing: 8

    SymbolIcon {
        Layout.preferredWidth: 24
        name: row.icon
        size: 15
        color: Colors.settingsCardTextMuted
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            text: row.title
            color: Colors.settingsCardText
            font.pixelSize: 14
        }
        Text {
            text: row.subtitle
            color: Colors.settingsCardTextMuted
            font.pixelSize: 12
            Layout.preferredHeight: Math.max(implicitHeight, 15)
        }
    }
    SToggle {
        checked: row.checked
        tint: Colors.accent500
        onToggled: value => row.toggled(value)
    }
}
