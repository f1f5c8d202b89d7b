import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide

// The chosen programme at the bottom of the guide: channel and start time,
// title, description, and the button that opens the channel in live TV.
Rectangle {
    id: panel

    required property EPGScreenController controller

    implicitHeight: Math.max(texts.implicitHeight, openButton.implicitHeight) + 28
    radius: 16
    color: EPGPalette.panel
    border.color: EPGPalette.hairline
    border.width: 1

    SoftShadow {
        z: -1
        strength: 0.35
        blur: 20
        offsetY: 14
        cornerRadius: 16
    }

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.right: openButton.left
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Text {
            objectName: "detailHeadline"
            width: parent.width
            text: panel.controller.detailHeadline
            elide: Text.ElideRight
            font.family: "monospace"
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 1.2
            color: EPGPalette.accent
        }
        Text {
            objectName: "detailTitle"
            width: parent.width
            text: panel.controller.detailTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 18
            font.weight: Font.Black
            color: EPGPalette.textPrimary
        }
        Text {
            objectName: "detailDescription"
            width: parent.width
            text: panel.controller.detailDescription
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Medium
            color: EPGPalette.textSecondary
        }
    }

    EPGAccentButton {
        id: openButton
        objectName: "openChannel"
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        symbol: "play.fill"
        label: Texts.openChannel
        onClicked: panel.controller.openSelectedChannel()

        SoftShadow {
            z: -1
            color: EPGPalette.accent
            strength: 0.35
            blur: 18
            offsetY: 10
            cornerRadius: 10
        }
    }
}
