import QtQuick
import QtQuick.Layouts
import ZumliTV.Settings

// A settings row: optional icon chip, label column, and the trailing
// control at the end.
Item {
    id: row

    property string label
    property string sub
    property string icon
    default property alias trailing: trailingBox.data

    Layout.fillWidth: true
    implicitHeight: line.implicitHeight + 28

    SRowHairline {}

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 16

        SRowChip {
            visible: row.icon.length > 0
            icon: row.icon
        }
        SLabelColumn {
            Layout.fillWidth: true
            label: row.label
            sub: row.sub
        }
        RowLayout {
            id: trailingBox
            spacing: 8
        }
    }
}
