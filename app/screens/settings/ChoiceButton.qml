import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// One choice of a row of stretching buttons (buffer level, subtitle size):
// a glyph over a name, filled with the palette's accent when selected.
Rectangle {
    id: button

    property bool isSelected: false
    property string name
    default property alias glyph: glyphBox.data
    signal clicked()

    readonly property color ink: isSelected ? "white" : Colors.settingsCardTextMuted

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 16
    radius: 8
    color: isSelected ? Colors.accent500 : Colors.settingsCardControl

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        spacing: 4
        Item {
            id: glyphBox
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: button.name
            color: button.ink
            font.pixelSize: 10
            font.weight: Font.Medium
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
