import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Player

// The mute button, with a volume slider that opens under the pointer.
Item {
    id: control

    required property PlayerVolume volume
    property bool hovering: false
    // The slider's colour: the accent in the film player, amber in the
    // episode player.
    property color tint: Colors.playerAccent

    implicitWidth: hovering ? 134 : 32
    implicitHeight: 32
    clip: true
    Behavior on implicitWidth { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }

    HoverHandler { onHoveredChanged: control.hovering = hovered }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Item {
            width: 24
            height: 32
            SymbolIcon {
                anchors.centerIn: parent
                name: control.volume.iconName
                size: 18
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: control.volume.toggleMute()
            }
        }
        Slider {
            anchors.verticalCenter: parent.verticalCenter
            width: control.hovering ? 104 : 0
            opacity: control.hovering ? 1 : 0
            tint: control.tint
            from: 0
            to: 1
            value: control.volume.volume
            onMoved: control.volume.setVolumeFromSlider(value)
        }
    }
}
