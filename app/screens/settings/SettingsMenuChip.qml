import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// A pull-down choice: a chip showing the current entry and a menu of
// `entries` (raw values) labelled by `labelOf`. Picking an entry reports
// `chosen`, also for the one already set. With `swatches` each entry and
// the chip show the colour `colorOf` gives.
Rectangle {
    id: chip

    property var entries: []
    property string current
    property var labelOf: value => value
    property var colorOf: value => "transparent"
    property bool swatches: false
    property color ink: Colors.settingsCardText
    property color fill: Colors.settingsCardControl
    signal chosen(string value)

    implicitWidth: line.implicitWidth + 16
    implicitHeight: line.implicitHeight + 12
    radius: 8
    color: fill

    RowLayout {
        id: line
        anchors.centerIn: parent
        spacing: 6
        Rectangle {
            visible: chip.swatches
            width: 16
            height: 16
            radius: 8
            color: chip.colorOf(chip.current)
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
            border.width: 1
        }
        Text {
            text: chip.labelOf(chip.current)
            color: chip.ink
            font.pixelSize: 12
        }
        SymbolIcon {
            name: "chevron.down"
            size: 10
            color: chip.ink
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: menu.popup(chip, 0, chip.height + 4)
    }

    Menu {
        id: menu
        Repeater {
            model: chip.entries
            delegate: MenuItem {
                required property string modelData
                objectName: "entry_" + modelData
                text: chip.labelOf(modelData)
                checked: modelData === chip.current
                onTriggered: chip.chosen(modelData)
                contentItem: RowLayout {
                    spacing: 8
                    Rectangle {
                        visible: chip.swatches
                        width: 12
                        height: 12
                        radius: 6
                        color: chip.colorOf(modelData)
                        border.color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: chip.labelOf(modelData)
                        color: Colors.themeTextPrimary
                        font.pixelSize: 13
                    }
                    SymbolIcon {
                        visible: modelData === chip.current
                        name: "checkmark"
                        size: 12
                        font.bold: true
                        color: Colors.themeTextPrimary
                    }
                }
            }
        }
    }
}
