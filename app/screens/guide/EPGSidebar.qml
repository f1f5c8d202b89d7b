import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The guide's left column: the number of chips, the "Stream" title and the
// category chips (all channels first).
Rectangle {
    id: sidebar

    required property EPGScreenController controller

    color: Qt.rgba(0, 0, 0, 0.22)

    Column {
        id: titleBlock
        x: 18
        y: 28
        width: parent.width - 36
        spacing: 8

        Row {
            spacing: 7
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "calendar"
                size: 10
                font.weight: Font.Black
                color: EPGPalette.accent
            }
            Text {
                objectName: "categoryCount"
                anchors.verticalCenter: parent.verticalCenter
                text: sidebar.controller.categoryCountText
                font.family: "monospace"
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 1.5
                color: EPGPalette.textTertiary
            }
        }
        Text {
            text: Texts.stream
            font.pixelSize: 24
            font.weight: Font.Black
            color: EPGPalette.textPrimary
        }
    }

    ListView {
        id: chips
        objectName: "categoryChips"
        anchors.top: titleBlock.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 2
        bottomMargin: 18
        boundsBehavior: Flickable.StopAtBounds
        model: sidebar.controller.chips
        delegate: EPGCategoryChip {
            width: chips.width
            onChosen: id => sidebar.controller.selectCategory(id)
        }
    }
}
