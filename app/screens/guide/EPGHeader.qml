import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The guide's title block (channel count and day, title, subtitle) with the
// search box and the day stepper at its trailing end.
Item {
    id: header

    required property EPGScreenController controller

    implicitHeight: titleBlock.implicitHeight + 28 + 18

    Column {
        id: titleBlock
        x: 28
        y: 28
        width: header.width - 56 - controls.width - 16
        spacing: 8

        Row {
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "calendar.badge.clock"
                size: 12
                font.weight: Font.Black
                color: EPGPalette.accent
            }
            Text {
                objectName: "statsText"
                anchors.verticalCenter: parent.verticalCenter
                text: header.controller.statsText
                font.family: "monospace"
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 1.5
                color: EPGPalette.accent
            }
        }
        Text {
            width: parent.width
            text: Texts.programGuideTitle
            font.pixelSize: 38
            font.weight: Font.Black
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 27
            elide: Text.ElideRight
            color: EPGPalette.textPrimary
        }
        Text {
            width: parent.width
            text: Texts.guideDescription
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Medium
            color: EPGPalette.textSecondary
        }
    }

    Row {
        id: controls
        anchors.right: parent.right
        anchors.rightMargin: 28
        anchors.bottom: titleBlock.bottom
        spacing: 10

        EPGSearchBox {
            anchors.verticalCenter: parent.verticalCenter
            controller: header.controller
        }
        EPGDayStepper {
            anchors.verticalCenter: parent.verticalCenter
            controller: header.controller
        }
    }
}
