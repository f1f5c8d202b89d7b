import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// The facts of the person page: label on the left, value on the right,
// hairlines between.
Rectangle {
    id: card

    property var facts: []

    implicitHeight: column.implicitHeight + 12
    radius: 14
    color: Colors.personCardFill
    border.width: 1
    border.color: Colors.personCardStroke

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 22
        anchors.topMargin: 6
        spacing: 0
        Repeater {
            model: card.facts
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 11
                    Layout.bottomMargin: 11
                    spacing: 12
                    Text {
                        Layout.alignment: Qt.AlignTop
                        text: modelData.label
                        font.pixelSize: 10
                        font.bold: true
                        font.family: "monospace"
                        font.letterSpacing: 1
                        color: Colors.personLabelText
                    }
                    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                    Text {
                        objectName: "factValue"
                        Layout.maximumWidth: card.width * 0.6
                        text: modelData.value
                        font.pixelSize: 13
                        font.weight: modelData.accent ? Font.Black : Font.DemiBold
                        font.family: modelData.accent ? "monospace" : Qt.application.font.family
                        color: modelData.accent ? Colors.personAccent : "white"
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.Wrap
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    visible: index < card.facts.length - 1
                    implicitHeight: 1
                    color: Colors.personDivider
                }
            }
        }
    }
}
