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
    // The switch's object name.
    property string toggleName
    signal toggled(bool value)

    spacing: 8

    SymbolIcon {
        objectName: "toggleIcon"
        Layout.preferredWidth: 24
        name: row.icon
        size: 15
        color: Colors.settingsCardTextMuted
    }
    ColumnLayout {
        spacing: 2
        Text {
            objectName: "toggleTitle"
            text: row.title
            color: Colors.settingsCardText
            font.pixelSize: 14
        }
        // No subtitle, no line: the title then stands level with the icon.
        Text {
            objectName: "toggleSubtitle"
            visible: row.subtitle.length > 0
            text: row.subtitle
            color: Colors.settingsCardTextMuted
            font.pixelSize: 12
            Layout.preferredHeight: Math.max(implicitHeight, 15)
        }
    }
    // The room left puts the switch at the row's end (a column of texts
    // alone grows no wider than its texts).
    Item { Layout.fillWidth: true }
    SToggle {
        objectName: row.toggleName
        checked: row.checked
        tint: Colors.accent500
        onToggled: value => row.toggled(value)
    }
}
