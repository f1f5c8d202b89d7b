import QtQuick
import QtQuick.Layouts
import ZumliTV.Settings

// A settings row whose wide control sits below its label.
Item {
    id: row

    property string label
    property string sub
    property string icon
    default property alias content: contentBox.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 28

    SRowHairline {}

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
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
        }
        ColumnLayout {
            id: contentBox
            Layout.fillWidth: true
            spacing: 8
        }
    }
}
