import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// A live dot whose ring grows from 7 to 18 pt while it fades, again and
// again.
Item {
    implicitWidth: 18
    implicitHeight: 18

    Rectangle {
        id: ring
        anchors.centerIn: parent
        width: 7
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Colors.dashboardCyan
        opacity: 0.75
        ParallelAnimation {
            running: ring.EndlessMotion.running
            loops: Animation.Infinite
            NumberAnimation { target: ring; property: "width"; from: 7; to: 18; duration: 1700; easing.type: Easing.OutQuad }
            NumberAnimation { target: ring; property: "opacity"; from: 0.75; to: 0; duration: 1700; easing.type: Easing.OutQuad }
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 6
        height: 6
        radius: 3
        color: Colors.dashboardCyan
    }
}
