import QtQuick
import ZumliTV.Kit

// The header of the player's track and information sheets: the title and a
// round close button on a dark band that takes the sheet's round top
// corners.
Item {
    id: header

    property string title
    // The sheet's corner radius.
    property real cornerRadius: 10
    signal closeClicked()

    implicitHeight: 52

    RoundedBand {
        anchors.fill: parent
        radius: header.cornerRadius
        color: Qt.rgba(0, 0, 0, 0.3)
    }
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: "white"
    }
    SymbolIcon {
        objectName: "sheetClose"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "xmark.circle.fill"
        size: 22
        color: "grey"
        TapHandler { onTapped: header.closeClicked() }
    }
}
