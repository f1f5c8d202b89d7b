import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls
import ZumliTV.Kit

// The sort button and its pop-up menu of the five orders; the current one
// carries a checkmark.
MouseArea {
    id: sort

    property MovieLibraryController controller

    objectName: "movieSortButton"
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 40
    cursorShape: Qt.PointingHandCursor
    onClicked: menu.open()

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: MovieStyle.white(0.05)
        border.width: 1
        border.color: MovieStyle.white(0.08)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow.up.arrow.down"; size: 13; color: MovieStyle.textPrimary }
        Text {
            objectName: "movieSortTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: sort.controller.sortShortTitle
            font.pixelSize: 12
            font.weight: Font.Bold
            color: MovieStyle.textPrimary
        }
        SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron.down"; size: 10; color: MovieStyle.textPrimary }
    }
    Menu {
        id: menu
        objectName: "movieSortMenu"
        y: sort.height + 4
        Repeater {
            model: sort.controller.sortTitles
            delegate: MenuItem {
                required property int index
                required property string modelData
                objectName: "movieSortItem_" + index
                text: modelData
                checked: sort.controller.sortOption === index
                onTriggered: sort.controller.sortOption = index
            }
        }
    }
}
