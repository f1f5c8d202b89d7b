import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// Previous day, the day's title, next day.
Rectangle {
    id: stepper

    required property EPGScreenController controller

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6
    radius: 10
    color: EPGPalette.surface
    border.color: EPGPalette.hairline
    border.width: 1

    component StepButton: Item {
        id: stepButton
        property string symbol
        signal clicked()
        width: 26
        height: 26
        SymbolIcon {
            anchors.centerIn: parent
            name: stepButton.symbol
            size: 13
            color: area.containsMouse ? EPGPalette.textPrimary : EPGPalette.textSecondary
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: stepButton.clicked()
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2

        StepButton {
            objectName: "previousDay"
            symbol: "chevron.left"
            onClicked: stepper.controller.stepDay(-1)
        }
        Text {
            objectName: "dayTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(112, implicitWidth)
            horizontalAlignment: Text.AlignHCenter
            text: stepper.controller.dayTitle
            font.pixelSize: 12
            font.bold: true
            color: EPGPalette.textPrimary
        }
        StepButton {
            objectName: "nextDay"
            symbol: "chevron.right"
            onClicked: stepper.controller.stepDay(1)
        }
    }
}
