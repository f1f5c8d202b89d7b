import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// The floating section bar of the detail pages. `selected(item)` reports
// the raw value of the pressed section (also the active one).
Item {
    id: bar

    property string activeItem: "movies"
    property color accent: "#22B8D4"
    signal selected(string item)

    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 12

    DetailBottomNavigationModel {
        id: model
        activeItem: bar.activeItem
        onSelected: (item) => bar.selected(item)
    }

    SoftShadow {
        cornerRadius: 18
        blur: 28
        offsetY: 18
        strength: 0.55
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(0x15 / 255, 0x16 / 255, 0x1D / 255, 0.78)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            model: model
            delegate: DetailNavigationButton {
                accent: bar.accent
                onChosen: (index) => model.select(index)
            }
        }
    }
}
