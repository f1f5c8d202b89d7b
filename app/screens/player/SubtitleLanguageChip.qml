import QtQuick
import ZumliTV.Kit

// One language of the subtitle sheet: white on the screen's accent when
// selected, else primary text on a faint grey capsule.
Rectangle {
    id: chip

    property string label
    property bool selected: false
    property color accent: Colors.accent500
    signal clicked()

    implicitWidth: text.implicitWidth + 24
    implicitHeight: text.implicitHeight + 12
    radius: height / 2
    color: selected ? accent : Qt.rgba(0.5, 0.5, 0.5, 0.15)

    Text {
        id: text
        anchors.centerIn: parent
        text: chip.label
        font.pixelSize: 12
        font.weight: Font.Medium
        color: chip.selected ? "white" : Colors.themeTextPrimary
    }
    TapHandler { onTapped: chip.clicked() }
}
