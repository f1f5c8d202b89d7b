import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Guide

// The channel search of the guide: every edit goes to the controller.
Rectangle {
    id: box

    required property EPGScreenController controller
    readonly property bool hasText: box.controller.searchText !== ""

    implicitWidth: row.implicitWidth + 26
    implicitHeight: row.implicitHeight + 18
    radius: 10
    color: EPGPalette.surface
    border.color: EPGPalette.hairline
    border.width: 1

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 9

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 15
            font.bold: true
            color: box.hasText ? EPGPalette.accent : EPGPalette.textTertiary
        }
        TextField {
            id: field
            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            width: 190
            padding: 0
            background: null
            placeholderText: Texts.searchChannel
            placeholderTextColor: EPGPalette.textTertiary
            color: EPGPalette.textPrimary
            font.pixelSize: 13
            font.weight: Font.DemiBold
            text: box.controller.searchText
            onTextEdited: box.controller.searchText = text
        }
        SymbolIcon {
            objectName: "clearSearch"
            anchors.verticalCenter: parent.verticalCenter
            visible: box.hasText
            name: "xmark"
            size: 10
            font.weight: Font.Black
            color: EPGPalette.textSecondary

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: box.controller.searchText = ""
            }
        }
    }
}
