import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// A compact outlined button; `danger` draws it in red.
Rectangle {
    id: button

    property string title
    property string systemImage
    property bool danger: false
    signal clicked()

    readonly property color ink: danger ? Colors.settingsDanger : Colors.settingsTextControl

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 14
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.05)
    border.color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1

    RowLayout {
        id: label
        anchors.centerIn: parent
        spacing: 6
        Text {
            text: button.title
            color: button.ink
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Loader {
            active: button.systemImage.length > 0
            visible: active
            sourceComponent: SymbolIcon {
                name: button.systemImage
                size: 10
                color: button.ink
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
