import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// The confirmation capsule at the bottom centre of the page.
Rectangle {
    id: capsule

    required property SettingsToast toast

    visible: opacity > 0
    opacity: toast.visible ? 1 : 0
    anchors.bottomMargin: toast.visible ? 102 : 80
    Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    Behavior on anchors.bottomMargin { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

    implicitWidth: line.implicitWidth + 32
    implicitHeight: line.implicitHeight + 24
    radius: 12
    color: "#181A21"
    border.color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1
    z: 100

    RowLayout {
        id: line
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            objectName: "toastSymbol"
            name: capsule.toast.failure ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
            size: 15
            color: capsule.toast.failure ? "#F59E0B" : "#22C55E"
        }
        Text {
            objectName: "toastMessage"
            text: capsule.toast.message
            color: Colors.settingsToastText
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
