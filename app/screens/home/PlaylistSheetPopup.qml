import QtQuick
import QtQuick.Controls

// The modal presentation of the playlist sheets over the whole window. The
// sheet inside closes it itself; no key or outside click does.
Popup {
    id: popup

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    background: Item {}
}
