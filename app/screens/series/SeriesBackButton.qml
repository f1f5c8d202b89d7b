import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// The page's back button: a chevron and "Diziler" / "Series" on a dark
// translucent chip.
MouseArea {
    id: back

    implicitWidth: row.implicitWidth + 23
    implicitHeight: 34
    cursorShape: Qt.PointingHandCursor

    // What scrolls under the chip stays behind its frosted layer.
    Rectangle {
        objectName: "backChipMaterial"
        anchors.fill: parent
        radius: 9
        color: Colors.floatingChipMaterial
    }
    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Qt.rgba(0, 0, 0, 0.42)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7
        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron.left"; size: 13; font.bold: true; color: "white" }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.series
            font.pixelSize: 12
            font.weight: Font.Bold
            color: "white"
        }
    }
}
