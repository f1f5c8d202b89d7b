import QtQuick

// A season's chip ("S2"): black on white when selected.
Rectangle {
    id: chip

    required property int seasonNumber
    required property string label
    required property bool selected
    signal clicked()

    implicitWidth: text.implicitWidth + 26
    implicitHeight: 30
    radius: 6
    color: selected ? "white" : Qt.rgba(1, 1, 1, 0.08)

    Text {
        id: text
        anchors.centerIn: parent
        text: chip.label
        font.pixelSize: 12
        font.bold: true
        color: chip.selected ? "black" : Qt.rgba(1, 1, 1, 0.72)
    }
    TapHandler { onTapped: chip.clicked() }
}
