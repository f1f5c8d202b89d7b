import QtQuick
import ZumliTV.Kit
import ZumliTV.Player

// One audio or subtitle track; the current one is tinted and checked.
Rectangle {
    id: row

    // {name, language, index, textKey (the "off" entry: the localised word)}
    property var track
    property bool current: false
    property color accent: Colors.accent500
    signal clicked()

    implicitHeight: titles.implicitHeight + 24
    radius: 8
    color: current ? Qt.rgba(accent.r, accent.g, accent.b, 0.2)
                   : Qt.rgba(1, 1, 1, 0.05)

    TrackRowTitles {
        id: titles
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: row.track ? (row.track.textKey ? Texts[row.track.textKey] : row.track.name) : ""
        language: row.track ? row.track.language : null
    }
    SymbolIcon {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        objectName: "trackRowTick"
        visible: row.current
        name: "checkmark.circle.fill"
        size: 18
        color: row.accent
    }
    TapHandler { onTapped: row.clicked() }
}
