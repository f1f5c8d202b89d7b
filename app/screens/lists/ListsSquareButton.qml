import QtQuick
import ZumliTV.Kit

// A 36-point square icon button (edit, delete).
MouseArea {
    id: button
    property string symbol
    property color symbolColor
    property color fill
    width: 36
    height: 36
    cursorShape: Qt.PointingHandCursor
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: button.fill
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: button.symbol
        size: 13
        font.weight: Font.Bold
        color: button.symbolColor
    }
}
