import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// The still placeholder of the filmography while it is looked up.
Column {
    id: skeleton

    property real columnWidth: 150

    spacing: 18
    Rectangle { width: 140; height: 18; radius: 4; color: Qt.rgba(1, 1, 1, 0.06) }
    Flow {
        width: skeleton.width
        spacing: 14
        Repeater {
            model: 8
            Column {
                spacing: 10
                Rectangle { width: skeleton.columnWidth; height: skeleton.columnWidth * 1.5; radius: 10; color: Qt.rgba(1, 1, 1, 0.06) }
                Rectangle { width: 100; height: 12; radius: 3; color: Qt.rgba(1, 1, 1, 0.06) }
                Rectangle { width: 50; height: 10; radius: 3; color: Qt.rgba(1, 1, 1, 0.06) }
            }
        }
    }
}
