import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// The small round "xmark" that takes an entry out of a list.
MouseArea {
    id: button
    property string tooltip
    property real diameter: 28
    property color fill: Qt.rgba(0, 0, 0, 0.58)
    property color symbolColor: Colors.listsTextPrimary
    property bool bordered: true

    width: diameter
    height: diameter
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    ToolTip.visible: tooltip !== "" && containsMouse
    ToolTip.text: tooltip
    ToolTip.delay: 600

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.fill
        border.width: button.bordered ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: "xmark"
        size: 11
        font.weight: Font.Black
        color: button.symbolColor
    }
}
