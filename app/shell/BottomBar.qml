import QtQuick
import ZumliTV.Kit
import ZumliTV.Shell

// The floating bottom bar: nine section entries on a translucent rounded
// panel; the entry of the current section is lit.
Item {
    id: bar

    property alias navigation: entries.navigation

    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 12
    width: implicitWidth
    height: implicitHeight

    BottomNavigationModel {
        id: entries
    }

    // Shadow: black 0.55, radius 28, 18 below.
    SoftShadow {
        color: "black"
        strength: 0.55
        blur: 28
        offsetY: 18
        cornerRadius: 18
    }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Colors.shellBarFill
        border.color: Colors.shellStroke
        border.width: 1
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        Repeater {
            model: entries
            delegate: BottomBarEntry {
                onClicked: entries.select(item)
            }
        }
    }
}
