import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// The amber play button of the hero: "play.fill" and its title.
MouseArea {
    id: button

    property string title

    implicitWidth: row.implicitWidth + 44
    implicitHeight: 44
    cursorShape: Qt.PointingHandCursor

    SoftShadow {
        cornerRadius: 12
        blur: 20
        offsetY: 10
        color: Colors.seriesAccent
        strength: 0.42
    }
    Rectangle { anchors.fill: parent; radius: 12; color: Colors.seriesAccent }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "play.fill"; size: 14; font.bold: true; color: "white" }
        Text {
            objectName: "seriesPlayTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            font.pixelSize: 14
            font.weight: Font.Bold
            color: "white"
        }
    }
}
