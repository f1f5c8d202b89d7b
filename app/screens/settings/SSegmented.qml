import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// A segmented choice over `options` ([{ value, label }]). A click on any
// segment, the selected one too, reports `chosen` with its value.
Rectangle {
    id: picker

    property var options: []
    property var selection
    signal chosen(var value)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.06)
    border.color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1

    RowLayout {
        id: segments
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: picker.options
            delegate: Rectangle {
                required property var modelData
                readonly property bool selected: modelData.value === picker.selection
                implicitWidth: caption.implicitWidth + 22
                implicitHeight: caption.implicitHeight + 10
                radius: 5
                color: selected ? "white" : "transparent"
                Text {
                    id: caption
                    anchors.centerIn: parent
                    text: modelData.label
                    color: parent.selected ? "#0A0A0D" : Colors.settingsTextControl
                    font.pixelSize: 12
                    font.bold: true
                }
                MouseArea {
                    objectName: picker.objectName + "_" + modelData.value
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: picker.chosen(modelData.value)
                }
            }
        }
    }
}
