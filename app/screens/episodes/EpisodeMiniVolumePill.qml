import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Player

// The mini player's volume: a two-state speaker and a short slider that
// mutes at 0.
Rectangle {
    id: pill

    required property PlayerVolume volume

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 30
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.42)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        Item {
            width: 20
            height: 24
            SymbolIcon {
                anchors.centerIn: parent
                name: pill.volume.compactIconName
                size: 11
                color: "white"
            }
            TapHandler { onTapped: pill.volume.toggleMute() }
        }
        Slider {
            anchors.verticalCenter: parent.verticalCenter
            width: 74
            tint: "white"
            from: 0
            to: 1
            value: pill.volume.sliderValue
            onMoved: pill.volume.setVolumeFromCompactSlider(value)
        }
    }
}
