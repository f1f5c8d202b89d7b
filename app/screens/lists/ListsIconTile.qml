import QtQuick
import ZumliTV.Kit

// A symbol on a tinted rounded square (list icons, stat cards, headers).
Rectangle {
    id: tile

    property string symbol
    property color accent: Colors.listsAccent
    property real symbolSize: 22
    property int symbolWeight: Font.Black
    property real tint: 0.14
    property real borderOpacity: 0

    implicitWidth: 54
    implicitHeight: 54
    radius: 14
    color: Qt.rgba(accent.r, accent.g, accent.b, tint)
    border.width: borderOpacity > 0 ? 1 : 0
    border.color: Qt.rgba(accent.r, accent.g, accent.b, borderOpacity)

    Loader {
        anchors.centerIn: parent
        active: tile.symbol !== ""
        sourceComponent: SymbolIcon {
            name: tile.symbol
            size: tile.symbolSize
            font.weight: tile.symbolWeight
            color: tile.accent
        }
    }
}
