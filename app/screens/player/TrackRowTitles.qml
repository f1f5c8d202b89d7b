import QtQuick

// The two-line title of a track row: the track's name, and below it its
// language when the track has one (an empty language still takes its line).
Column {
    id: root

    property string name
    // null or undefined: no language line.
    property var language: null

    spacing: 2

    Text {
        objectName: "trackRowName"
        text: root.name
        font.pixelSize: 14
        font.weight: Font.Medium
        color: "white"
    }
    Text {
        visible: root.language !== null && root.language !== undefined
        text: visible ? root.language : ""
        font.pixelSize: 12
        color: "grey"
    }
}
