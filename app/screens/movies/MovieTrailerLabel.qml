import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import ZumliTV.Kit

// The trailer button's label: a play circle and "Fragman" / "Trailer".
// The series page builds its trailer button from the same label.
Row {
    property color color: "white"
    property real fontSize: 13

    spacing: 7

    SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "play.circle"; size: parent.fontSize; color: parent.color }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: Texts.trailer
        font.pixelSize: parent.fontSize
        font.weight: Font.Bold
        color: parent.color
    }
}
