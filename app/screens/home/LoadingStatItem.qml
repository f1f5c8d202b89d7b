import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// One count of the loading view (plain digits), in the theme colours.
Rectangle {
    id: item

    property string icon
    property int count
    property string label

    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(Colors.themeElevatedSurface.r, Colors.themeElevatedSurface.g, Colors.themeElevatedSurface.b, 0.5)

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 4
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: item.icon
            size: 20
            color: Colors.accent500
        }
        Text {
            objectName: "statCount"
            anchors.horizontalCenter: parent.horizontalCenter
            text: String(item.count)
            font.pixelSize: 18
            font.bold: true
            color: Colors.themeTextPrimary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.label
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Colors.themeTextMuted
        }
    }
}
