import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// A menu on the theme's raised surface, as wide as its widest entry and
// always inside the window (8 pt from its edges).
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    margins: 8
    padding: 5
    overlap: 1
    palette.window: Colors.themeElevatedSurface
    palette.windowText: Colors.themeTextPrimary

    delegate: MenuItem { }

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < control.contentModel.count; ++i) {
                const entry = control.contentModel.get(i)
                if (entry)
                    widest = Math.max(widest, entry.implicitWidth)
            }
            return widest
        }
        model: control.contentModel
        interactive: Window.window
                     ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height
                     : false
        clip: true
        currentIndex: control.currentIndex
        ScrollBar.vertical: ScrollBar { }
    }

    background: Rectangle {
        implicitWidth: 180
        implicitHeight: 36
        radius: 10
        color: Colors.themeElevatedSurface
        border.width: 1
        border.color: Colors.themeBorder
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.quick }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.quick }
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
