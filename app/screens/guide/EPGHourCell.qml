import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// One hour of a guide row: the programme running in it (title and times),
// else a placeholder while the row's first load runs, else a warning when
// the load failed, else nothing. Only a cell with a programme reacts.
// Kept lean: a guide shows a few hundred of these at once.
Rectangle {
    id: cell

    property bool hasItem: false
    property string title
    property string timeRange
    property bool isCurrentHour: false
    property bool isLoading: false
    property bool hasError: false
    signal tapped()

    readonly property bool hovered: area.containsMouse

    color: isCurrentHour ? EPGPalette.accentAt(0.09) : "transparent"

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

        Text {
            id: titleText
            x: 11
            y: (block.height - height - timeText.height - 3) / 2
            width: block.width - 22
            text: cell.title
            elide: Text.ElideRight
            font.pixelSize: 12
            font.bold: true
            color: "white"
        }
        Text {
            id: timeText
            x: 11
            anchors.top: titleText.bottom
            anchors.topMargin: 3
            width: block.width - 22
            text: cell.timeRange
            elide: Text.ElideRight
            font.family: "monospace"
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: cell.isCurrentHour ? Qt.rgba(1, 1, 1, 0.84) : EPGPalette.textSecondary
        }
    }

    Loader {
        anchors.fill: parent
        anchors.margins: 6
        active: !cell.hasItem && (cell.isLoading || cell.hasError)
        sourceComponent: cell.isLoading ? placeholder : warning
    }

    Component {
        id: placeholder
        Rectangle {
            objectName: "loadingPlaceholder"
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
    }
    Component {
        id: warning
        Item {
            SymbolIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "exclamationmark.triangle"
                size: 12
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 0.58, 0, 0.8)
            }
        }
    }

    Rectangle {
        width: 1
        height: parent.height
        color: EPGPalette.hairlineAt(0.7)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: cell.hasItem
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.tapped()
    }
}
