import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// A titled card of the settings page; its rows bring their own padding.
Rectangle {
    id: card

    property string title
    property string subtitle
    default property alias content: body.data

    objectName: "settingsGroupCard"
    Layout.fillWidth: true
    implicitHeight: column.implicitHeight
    radius: 14
    color: Colors.settingsCardFill
    border.color: Colors.settingsCardStroke
    border.width: 1
    clip: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 22
            Layout.rightMargin: 22
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: card.title
                color: Colors.settingsTextPrimary
                font.pixelSize: 17
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                visible: card.subtitle.length > 0
                text: card.subtitle
                color: Colors.settingsTextSecondary
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 0
        }
    }
}
