import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The guide's filled accent button (retry, open channel): an optional
// symbol and a bold label on the accent colour.
Rectangle {
    id: button

    property string label
    property string symbol
    property color labelColor: "white"
    property real horizontalPadding: 18
    property real verticalPadding: 11
    signal clicked()

    implicitWidth: content.implicitWidth + 2 * horizontalPadding
    implicitHeight: content.implicitHeight + 2 * verticalPadding
    radius: 10
    color: EPGPalette.accent
    opacity: area.pressed ? 0.85 : 1

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 7

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: button.symbol !== ""
            visible: active
            sourceComponent: SymbolIcon {
                name: button.symbol
                size: 13
                color: button.labelColor
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            font.pixelSize: 13
            font.bold: true
            color: button.labelColor
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
