import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.Popup {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: 12

    background: Rectangle {
        radius: 12
        color: Colors.themeElevatedSurface
        border.width: 1
        border.color: Colors.themeBorder
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
