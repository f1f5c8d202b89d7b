import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The sidebar: its header and one row per section.
Rectangle {
    id: sidebar

    required property SettingsController controller

    color: Qt.rgba(0, 0, 0, 0.22)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 28
            Layout.bottomMargin: 16
            spacing: 5
            Text {
                text: Texts.preferences
                color: Qt.rgba(1, 1, 1, 0.4)
                font.pixelSize: 10
                font.bold: true
                font.family: "monospace"
                font.letterSpacing: 1.5
            }
            Text {
                text: Texts.settings
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Black
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: list.implicitHeight + 120
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: list
                width: parent.width
                spacing: 2
                Repeater {
                    model: sidebar.controller.sections
                    delegate: SidebarRow {
                        required property var modelData
                        Layout.fillWidth: true
                        objectName: "section_" + modelData.raw
                        title: modelData.upperTitle
                        icon: modelData.icon
                        isSelected: sidebar.controller.selectedSection === modelData.raw
                        onClicked: sidebar.controller.selectedSection = modelData.raw
                    }
                }
            }
        }
    }
}
