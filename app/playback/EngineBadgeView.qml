import QtQuick
import ZumliTV.Playback

// A small capsule naming the engine the playback coordinator is trying or
// playing, with the engine's coloured dot. Shown while there is an active
// engine, when `alwaysVisible` is set or the "show engine badge" setting is
// on.
Item {
    id: root

    property bool alwaysVisible: false
    // What to show; the shared coordinator's badge unless a test gives one.
    property EngineBadgeModel model: defaultModel.createObject(root)
    readonly property bool shown: model !== null && model.shown

    implicitWidth: capsule.width
    implicitHeight: capsule.height
    visible: shown
    Accessible.role: Accessible.StaticText
    Accessible.name: model ? model.accessibleName : ""

    Component {
        id: defaultModel
        EngineBadgeModel {}
    }
    Binding {
        target: root.model
        property: "alwaysVisible"
        value: root.alwaysVisible
        when: root.model !== null
    }

    Rectangle {
        id: capsule
        width: row.implicitWidth + 16
        height: row.implicitHeight + 8
        radius: height / 2
        // A thin translucent fill stands in for the blurred material.
        color: Qt.rgba(1, 1, 1, 0.10)
        border.color: Qt.rgba(1, 1, 1, 0.18)
        border.width: 0.5

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4

            Item {
                width: 6
                height: 6
                anchors.verticalCenter: parent.verticalCenter
                // The glow: the engine's colour, faded, around the dot.
                Rectangle {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    radius: 7
                    color: root.model ? root.model.dotColor : "transparent"
                    opacity: 0.6 * 0.35
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: root.model ? root.model.dotColor : "transparent"
                }
            }
            Text {
                objectName: "badgeText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model ? root.model.text : ""
                color: "white"
                font.pixelSize: 10
                font.weight: Font.ExtraBold
                font.family: "monospace"
                font.letterSpacing: 0.6
            }
        }
    }
}
