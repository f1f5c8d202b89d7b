import QtQuick
import ZumliTV.Kit

// The accent icon chip that leads a settings row.
Rectangle {
    property string icon

    implicitWidth: 32
    implicitHeight: 32
    radius: 8
    color: Qt.rgba(Colors.settingsAccent.r, Colors.settingsAccent.g, Colors.settingsAccent.b, 0.12)
    border.color: Qt.rgba(Colors.settingsAccent.r, Colors.settingsAccent.g, Colors.settingsAccent.b, 0.2)
    border.width: 1

    SymbolIcon {
        anchors.centerIn: parent
        name: parent.icon
        size: 14
        font.weight: Font.DemiBold
        color: Colors.settingsAccent
    }
}
