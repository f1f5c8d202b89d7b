import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// One hour of a guide row: the programme running in it (title and times),
// else a placeholder while the row's first load runs, else a warning when
// the load failed, else nothing. Only a cell with a programme reacts.
Item {
    id: cell

    property bool hasItem: false
    property string title
    property string timeRange
    property bool isCurrentHour: false
    property bool isLoading: false
    property bool hasError: false
    signal tapped()

    readonly property bool hovered: hover.hovered && cell.hasItem

    Rectangle {
        anchors.fill: parent
        visible: cell.isCurrentHour
        color: EPGPalette.accentAt(0.09)
    }

    Rectangle {
        id: block
        objectName: "programBlock"
        anchors.fill: parent
        anchors.margins: 6
        visible: cell.hasItem
        radius: 7
        color: cell.isCurrentHour ? EPGPalette.accent : Qt.rgba(1, 1, 1, cell.hovered ? 0.08 : 0.045)
        border.width: 1
        border.color: cell.hovered ? EPGPalette.accentAt(0.75) : "transparent"

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 11
            anchors.rightMargin: 11
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                width: parent.width
                text: cell.title
                elide: Text.ElideRight
                font.pixelSize: 12
                font.bold: true
                color: "white"
            }
            Text {
                width: parent.width
                text: cell.timeRange
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: cell.isCurrentHour ? Qt.rgba(1, 1, 1, 0.84) : EPGPalette.textSecondary
            }
        }
    }

    Rectangle {
        objectName: "loadingPlaceholder"
        anchors.fill: parent
        anchors.margins: 6
        visible: !cell.hasItem && cell.isLoading
        radius: 7
        color: Qt.rgba(1, 1, 1, 0.035)

        Rectangle {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 54
            height: 8
            radius: 3
            color: Qt.rgba(1, 1, 1, 0.08)
        }
    }

    SymbolIcon {
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        visible: !cell.hasItem && !cell.isLoading && cell.hasError
        name: "exclamationmark.triangle"
        size: 12
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 0.58, 0, 0.8)
    }

    Rectangle {
        width: 1
        height: parent.height
        color: EPGPalette.hairlineAt(0.7)
    }

    HoverHandler {
        id: hover
        enabled: cell.hasItem
    }
    TapHandler {
        enabled: cell.hasItem
        onTapped: cell.tapped()
    }
}
