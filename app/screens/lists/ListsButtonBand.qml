import QtQuick
import QtQuick.Layouts

// The bottom band of a lists panel: buttons sharing the width equally. Its
// fill takes the panel's round bottom corners (a clip is square).
Item {
    id: band

    default property alias buttons: row.data
    property real cornerRadius: 22
    width: parent ? parent.width : implicitWidth
    implicitHeight: row.implicitHeight + 40
    clip: true

    Rectangle {
        objectName: "bandFill"
        y: -band.cornerRadius
        width: band.width
        height: band.height + band.cornerRadius
        radius: band.cornerRadius
        color: Qt.rgba(1, 1, 1, 0.035)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12
    }
}
