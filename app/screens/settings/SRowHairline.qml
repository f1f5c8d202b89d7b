import QtQuick
import ZumliTV.Kit
import ZumliTV.Settings

// The line along the top edge of every settings row.
Rectangle {
    anchors.top: parent.top
    anchors.left: parent.left
    anchors.right: parent.right
    height: 1
    color: Colors.settingsHairline
}
