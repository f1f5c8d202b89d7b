import QtQuick
import ZumliTV.Kit
import ZumliTV.Settings

// The accent icon chip that leads a settings row.
Rectangle {
    id: chip

    property string icon

    implicitWidth: 32
    implicitHeight: 32
    radius: 8
    color: Qt.rgba(Colors.settingsAccent.r, Colors.settingsAccent.g, Colors.settingsAccent.b, 0.12)
    border.color: Qt.rgba(Colors.settingsAccent.r, Colors.settingsAccent.g, Colors.settingsAccent.b, 0.2)
    border.width: 1

    Loader {
        anchors.centerIn: parent
        active: parent.icon.length > 0
        sourceComponent: SymbolIcon {
            name: chip.icon
            size: 14
            font.weight: Font.DemiBold
            color: Colors.settingsAccent
        }
    }
}
