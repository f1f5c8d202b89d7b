import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// Five cyan bars that swing between 6 pt and their full height (10 to
// 30 pt), the left one leading, beside the hero.
Rectangle {
    id: signal

    property bool isVisible: false

    implicitWidth: bars.implicitWidth + 20
    implicitHeight: 30 + 20
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.028)
    border.width: 1
    border.color: Colors.dashboardHairline
    opacity: 0.8
    Component.onCompleted: isVisible = true

    Row {
        id: bars
        anchors.centerIn: parent
        spacing: 5
        Repeater {
            model: 5
            Rectangle {
                id: bar
                required property int index
                readonly property real fullHeight: 10 + 5 * index
                anchors.verticalCenter: parent.verticalCenter
                width: 3
                height: 6
                radius: 1.5
                color: Qt.rgba(Colors.dashboardCyan.r, Colors.dashboardCyan.g, Colors.dashboardCyan.b, 0.18 + 0.08 * index)
                SequentialAnimation on height {
                    running: signal.isVisible && signal.EndlessMotion.running
                    loops: Animation.Infinite
                    PauseAnimation { duration: 80 * bar.index }
                    SequentialAnimation {
                        loops: Animation.Infinite
                        NumberAnimation { to: bar.fullHeight; duration: 1100; easing.type: Easing.InOutQuad }
                        NumberAnimation { to: 6; duration: 1100; easing.type: Easing.InOutQuad }
                    }
                }
            }
        }
    }
}
