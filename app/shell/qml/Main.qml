import QtQuick
import QtQuick.Window

Window {
    id: window
    width: 1280
    height: 800
    minimumWidth: 900
    minimumHeight: 600
    visible: true
    title: "ZumliTV"
    color: "#0E0F13"

    RootContentView {
        anchors.fill: parent
    }
}
