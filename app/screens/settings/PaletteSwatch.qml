import QtQuick
import ZumliTV.Kit
import ZumliTV.Settings

// One accent palette: a dot in its shade 500, ringed and ticked when chosen.
Item {
    id: swatch

    property string paletteName
    property bool isOn: false
    signal clicked()

    readonly property color shade: PaletteShades.shade500(paletteName)

    width: 34
    height: 34

    Rectangle {
        anchors.centerIn: parent
        width: 26
        height: 26
        radius: 13
        color: swatch.shade
    }
    Rectangle {
        anchors.centerIn: parent
        visible: swatch.isOn
        width: 32
        height: 32
        radius: 16
        color: "transparent"
        border.color: swatch.shade
        border.width: 2
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: swatch.isOn
        name: "checkmark"
        size: 10
        font.weight: Font.Black
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: swatch.clicked()
    }
}
