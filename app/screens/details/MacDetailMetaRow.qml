import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details

// A label and a value on one line, the value at the trailing edge, with a
// hairline below. The value is `value` as text, or any item placed inside
// the row (it replaces the text).
Item {
    id: row

    property string label
    property string value
    default property alias valueItems: custom.data

    implicitHeight: layout.implicitHeight + 18
    implicitWidth: layout.implicitWidth

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        DetailCaption {
            id: caption
            Layout.alignment: Qt.AlignTop
            text: row.label
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        // The value gives way (wraps, then elides) when the label and the
        // value do not fit the row side by side.
        Text {
            objectName: "metaValue"
            visible: custom.children.length === 0
            Layout.preferredWidth: Math.max(0, Math.min(implicitWidth, row.width * 0.65,
                                                         Math.floor(row.width - caption.implicitWidth - 2 * layout.spacing - 9)))
            text: row.value
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: DetailStyle.textPrimary
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
        }
        Item {
            id: custom
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Qt.rgba(1, 1, 1, 0.05)
    }
}
