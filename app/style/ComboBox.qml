import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

// A chip with the current entry and a chevron; its list is one of our
// menus' surfaces, the current entry ticked after its label.
T.ComboBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    leftPadding: 12
    rightPadding: 12 + (indicator ? indicator.width + spacing : 0)
    spacing: 6
    font.pixelSize: 13

    delegate: MenuItem {
        required property var model
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: model[control.textRole] !== undefined ? model[control.textRole] : model.modelData
        checked: control.currentIndex === index
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }

    indicator: SymbolIcon {
        x: control.mirrored ? control.leftPadding : control.width - width - 12
        y: control.topPadding + (control.availableHeight - height) / 2
        name: "chevron.down"
        size: 10
        color: Colors.themeTextPrimary
    }

    contentItem: T.TextField {
        text: control.editable ? control.editText : control.displayText
        enabled: control.editable
        autoScroll: control.editable
        readOnly: control.down
        inputMethodHints: control.inputMethodHints
        validator: control.validator
        selectByMouse: control.selectTextByMouse
        font: control.font
        color: Colors.themeTextPrimary
        selectionColor: Colors.accent500
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 32
        radius: 8
        color: Qt.rgba(0.5, 0.5, 0.5, control.down ? 0.3 : control.hovered ? 0.22 : 0.14)
        border.width: control.visualFocus ? 1.5 : 0
        border.color: Colors.accent500
    }

    popup: T.Popup {
        y: control.height + 4
        width: Math.max(control.width, contentItem.implicitWidth + leftPadding + rightPadding)
        height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, control.Window.height - 16)
        margins: 8
        padding: 5

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            implicitWidth: {
                let widest = 0
                for (let i = 0; i < count; ++i) {
                    const entry = itemAtIndex(i)
                    if (entry)
                        widest = Math.max(widest, entry.implicitWidth)
                }
                return widest
            }
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar { }
        }

        background: Rectangle {
            radius: 10
            color: Colors.themeElevatedSurface
            border.width: 1
            border.color: Colors.themeBorder
        }
    }
}
