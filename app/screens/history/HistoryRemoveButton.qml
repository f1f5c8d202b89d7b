import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// The round remove button of a history tile.
AbstractButton {
    id: button

    property bool turkish: false

    width: 28
    height: 28
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: Texts.removeFromHistoryTip
    background: Rectangle {
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.58)
        border.width: 1
        border.color: Qt.rgba(Colors.historyDanger.r, Colors.historyDanger.g, Colors.historyDanger.b, 0.55)
    }
    contentItem: SymbolIcon {
        name: "trash"
        size: 11
        color: Colors.historyDanger
    }
}
