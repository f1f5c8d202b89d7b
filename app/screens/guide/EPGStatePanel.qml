import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Guide

// The centred card shown instead of the grid while the guide loads, when it
// has nothing to show and when loading failed: a badge (spinner or symbol),
// a headline, a message of at most three lines and an optional action.
Item {
    id: panel

    property string icon
    property string title
    property string message
    property bool isLoading: false
    property Component action: null

    readonly property real cardWidth: Math.min(430, Math.max(0, width - 64))

    Rectangle {
        id: card
        objectName: "stateCard"
        width: panel.cardWidth
        height: column.implicitHeight + 56
        // The free height is shared evenly above and below, but at least
        // 40 points stay above and 120 below.
        readonly property real freeHeight: panel.height - height
        x: (panel.width - width) / 2
        y: freeHeight / 2 >= 120 ? freeHeight / 2 : Math.max(40, freeHeight - 120)
        radius: 22
        color: EPGPalette.panel
        border.color: EPGPalette.hairline
        border.width: 1

        SoftShadow {
            z: -1
            strength: 0.34
            blur: 24
            offsetY: 16
            cornerRadius: 22
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 56
            spacing: 16

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
                radius: 18
                color: EPGPalette.accentAt(0.12)

                BusyIndicator {
                    objectName: "stateSpinner"
                    anchors.centerIn: parent
                    visible: panel.isLoading
                    running: visible
                    scale: 0.9
                }
                SymbolIcon {
                    objectName: "stateSymbol"
                    anchors.centerIn: parent
                    visible: !panel.isLoading
                    name: panel.icon
                    size: 28
                    color: EPGPalette.accent
                }
            }

            Column {
                width: parent.width
                spacing: 6

                Text {
                    objectName: "stateTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: panel.title
                    font.pixelSize: 23
                    font.weight: Font.Black
                    color: EPGPalette.textPrimary
                }
                Text {
                    objectName: "stateMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    text: panel.message
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: EPGPalette.textSecondary
                }
            }

            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                active: panel.action !== null
                sourceComponent: panel.action
            }
        }
    }
}
