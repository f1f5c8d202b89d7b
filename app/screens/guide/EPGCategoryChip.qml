import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// One category chip of the guide's sidebar: symbol, title and count; the
// selected one on an accent wash with a bar along its leading edge.
Item {
    id: chip
    objectName: "categoryChip"

    required property string categoryId
    required property string title
    required property string icon
    required property var count
    required property bool selected
    signal chosen(string categoryId)

    implicitHeight: row.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        visible: chip.selected
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: EPGPalette.accentAt(0.18) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        width: 2
        height: parent.height
        color: chip.selected ? EPGPalette.accent : "transparent"
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 11

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            name: chip.icon
            size: 13
            color: chip.selected ? EPGPalette.accent : EPGPalette.textTertiary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 18 - countText.width - 2 * row.spacing - 8
            text: chip.title
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: chip.selected ? Font.Bold : Font.DemiBold
            color: chip.selected ? EPGPalette.textPrimary : EPGPalette.textSecondary
        }
        Text {
            id: countText
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            text: chip.count
            font.family: "monospace"
            font.pixelSize: 10
            font.bold: true
            color: chip.selected ? EPGPalette.accent : EPGPalette.textTertiary
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.chosen(chip.categoryId)
    }
}
