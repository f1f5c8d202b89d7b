import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import ZumliTV.Kit

// The detail page's back button: a chevron and the section's name on a
// dark translucent chip.
MouseArea {
    id: back

    property string text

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
        color: MovieStyle.black(0.42)
        border.width: 1
        border.color: MovieStyle.white(0.14)
    }
    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7
        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron.left"; size: 13; color: "white" }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: back.text
            font.pixelSize: 12
            font.weight: Font.Bold
            color: "white"
        }
    }
}
