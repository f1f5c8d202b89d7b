import QtQuick
import ZumliTV.Kit

// A counter of the hub: an icon badge, the number and its caption (given
// in capitals).
Rectangle {
    id: card

    property string icon
    property string title
    property int value: 0

    implicitHeight: 74
    radius: 14
    color: Colors.historyCardFill
    border.width: 1
    border.color: Colors.historyHairline

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 42
            height: 42
            radius: 11
            color: Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.12)
            border.width: 1
            border.color: Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.25)
            SymbolIcon {
                anchors.centerIn: parent
                name: card.icon
                size: 18
                color: Colors.historyAccent
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "historyStatValue"
                text: card.value
                color: Colors.historyTextPrimary
                font.pixelSize: 30
                font.weight: Font.Black
            }
            Text {
                text: card.title
                color: Colors.historyTextTertiary
                font.pixelSize: 11
                font.bold: true
                font.family: "monospace"
                font.letterSpacing: 1.2
            }
        }
    }
}
