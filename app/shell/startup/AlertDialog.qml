import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// An alert in the window: title, message and one or two buttons, in the
// theme's colours (they follow the theme mode while the alert is open).
Dialog {
    id: alert

    // Open while true; closing the alert is reported through `closed`, and
    // the owner then sets this false.
    property bool shown: false
    property string message
    property string acceptText
    property string rejectText
    property string acceptName
    property string rejectName

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent ? parent.width - 80 : 440)
    modal: true
    padding: 20
    font.pixelSize: 14

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()

    header: Text {
        text: alert.title
        padding: 20
        bottomPadding: 0
        color: Colors.themeTextPrimary
        font.pixelSize: 16
        font.weight: Font.Bold
    }

    contentItem: Text {
        text: alert.message
        wrapMode: Text.WordWrap
        color: Colors.themeTextPrimary
        font.pixelSize: 14
    }

    footer: DialogButtonBox {
        Button {
            objectName: alert.acceptName
            visible: alert.acceptText.length > 0
            text: alert.acceptText
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: alert.rejectName
            visible: alert.rejectText.length > 0
            text: alert.rejectText
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
