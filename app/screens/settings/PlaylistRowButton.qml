import QtQuick
import ZumliTV.Kit
import ZumliTV.Settings

// A plain symbol button of a playlist row.
SymbolIcon {
    id: button

    property string icon
    signal clicked()

    name: icon
    size: 17
    width: 24
    height: 24

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
