import QtQuick
import ZumliTV.Kit

// The round-cornered close button of the lists' panels and sheet.
MouseArea {
    implicitWidth: 34
    implicitHeight: 34
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.07)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: "xmark"
        size: 14
        font.weight: Font.Black
        color: Colors.listsTextSecondary
    }
}
