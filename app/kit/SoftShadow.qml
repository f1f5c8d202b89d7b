import QtQuick

// A soft drop shadow behind a rounded rectangle of the parent's size:
// rings that grow by `blur` and fade out, moved by `offsetY`. Place it
// first among the parent's children so it lies beneath.
Item {
    id: shadow

    property color color: "black"
    property real strength: 0.5 // opacity at the core
    property real blur: 12
    property real offsetY: 0
    property real cornerRadius: 12
    readonly property int rings: 6

    anchors.fill: parent
    anchors.topMargin: offsetY
    anchors.bottomMargin: -offsetY

    Repeater {
        model: shadow.rings
        delegate: Rectangle {
            required property int index
            readonly property real grow: shadow.blur * (index + 1) / shadow.rings
            x: -grow / 2
            y: -grow / 2
            width: shadow.width + grow
            height: shadow.height + grow
            radius: shadow.cornerRadius + grow / 2
            color: shadow.color
            opacity: shadow.strength / shadow.rings
        }
    }
}
