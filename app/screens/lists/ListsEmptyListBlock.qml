import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// A list without any entry: how to fill it.
Item {
    id: block
    property color accent
    implicitHeight: column.implicitHeight + 124

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.025)
    }
    ListsDashedFrame {
        anchors.fill: parent
        radius: 16
        dash: 6
        gap: 6
        lineWidth: 1.2
    }
    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 460)
        spacing: 16
        ListsIconTile {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 68
            implicitHeight: 68
            radius: 18
            tint: 0.12
            accent: block.accent
            symbol: "plus.rectangle.on.folder"
            symbolSize: 30
            symbolWeight: Font.DemiBold
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: Texts.listIsEmpty
            font.pixelSize: 23
            font.weight: Font.Black
            color: Colors.listsTextPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Texts.emptyListHint
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
        }
    }
}
