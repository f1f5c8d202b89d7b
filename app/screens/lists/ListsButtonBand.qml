import QtQuick
import QtQuick.Layouts

// The bottom band of a lists panel: buttons sharing the width equally.
Rectangle {
    default property alias buttons: row.data
    width: parent ? parent.width : implicitWidth
    implicitHeight: row.implicitHeight + 40
    color: Qt.rgba(1, 1, 1, 0.035)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12
    }
}
