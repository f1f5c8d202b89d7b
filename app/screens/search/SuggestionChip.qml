import QtQuick
import QtQuick.Controls

// A suggested search term; choosing it types it into the field.
AbstractButton {
    id: chip

    property string term

    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 18
    hoverEnabled: true

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, chip.hovered ? 0.085 : 0.055)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }
    contentItem: Text {
        id: label
        text: chip.term
        color: Qt.rgba(1, 1, 1, 0.94)
        font.pixelSize: 13
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
