import QtQuick

// "TR" or "EN": white while its language is the current one.
Item {
    id: chip

    property string label
    property bool selected: false
    signal clicked()

    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 12

    Text {
        id: text
        anchors.centerIn: parent
        text: chip.label
        color: chip.selected ? "white" : Qt.rgba(1, 1, 1, 0.4)
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    TapHandler { onTapped: chip.clicked() }
}
