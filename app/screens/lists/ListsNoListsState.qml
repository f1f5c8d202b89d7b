import QtQuick
import ZumliTV.Kit
import ZumliTV.Lists

// Shown while there is no list at all, centred in the detail.
Item {
    implicitHeight: column.implicitHeight + 144

    Column {
        id: column
        y: 72
        width: parent.width
        spacing: 18
        ListsIconTile {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 70
            height: 70
            radius: 18
            tint: 0.12
            symbol: "list.bullet.rectangle"
            symbolSize: 32
            symbolWeight: Font.DemiBold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Texts.createYourFirstList
            font.pixelSize: 24
            font.weight: Font.Black
            color: Colors.listsTextPrimary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 390)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Texts.createYourFirstListHint
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
        }
    }
}
