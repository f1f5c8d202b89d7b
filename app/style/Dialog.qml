import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// A dialog card on the theme's raised surface: its title in bold, the
// content, then the buttons at the trailing edge.
T.Dialog {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth,
                            implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    padding: 20
    topPadding: 8
    margins: 16

    background: Rectangle {
        radius: 14
        color: Colors.themeElevatedSurface
        border.width: 1
        border.color: Colors.themeBorder
    }

    header: Label {
        text: control.title
        visible: control.title.length > 0
        elide: Text.ElideRight
        font.pixelSize: 16
        font.bold: true
        leftPadding: 20
        rightPadding: 20
        topPadding: 18
        bottomPadding: 4
    }

    footer: DialogButtonBox {
        visible: count > 0
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
