import QtQuick
import ZumliTV.Kit
import ZumliTV.Player

// One audio or subtitle track; the current one is tinted and checked.
Rectangle {
    id: row

    // {name, language, index, textKey (the "off" entry: the localised word)}
    property var track
    property bool current: false
    signal clicked()

    implicitHeight: titles.implicitHeight + 24
    radius: 8
    color: current ? Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.2)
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
        visible: row.current
        name: "checkmark.circle.fill"
        size: 18
        color: Colors.accent500
    }
    TapHandler { onTapped: row.clicked() }
}
