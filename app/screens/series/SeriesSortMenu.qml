import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The sort pull-down: the current order's short title on the face; one
// item per order, the current one ticked.
MouseArea {
    id: sort

    required property SeriesLibraryController controller

    objectName: "seriesSortButton"
    implicitWidth: face.implicitWidth + 24
    implicitHeight: 40
    cursorShape: Qt.PointingHandCursor
    onClicked: menu.popup(0, height + 4)

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }
    RowLayout {
        id: face
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon { name: "arrow.up.arrow.down"; size: 13; font.bold: true; color: DetailStyle.textPrimary }
        Text {
            objectName: "seriesSortShortTitle"
            text: sort.controller.sortShortTitle
            font.pixelSize: 12
            font.bold: true
            color: DetailStyle.textPrimary
        }
        SymbolIcon { name: "chevron.down"; size: 10; font.bold: true; color: DetailStyle.textPrimary }
    }

    Menu {
        id: menu
        objectName: "seriesSortMenu"
        Repeater {
            model: sort.controller.sortTitles
            MenuItem {
                required property int index
                objectName: "seriesSortItem_" + index
                required property string modelData
                text: modelData
                checked: index === sort.controller.sortOption
                onTriggered: sort.controller.sortOption = index
            }
        }
    }
}
