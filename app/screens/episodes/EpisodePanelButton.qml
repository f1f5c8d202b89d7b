import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services

// The top bar's side-panel toggle: its symbol and words follow whether the
// panel is shown.
Rectangle {
    id: button

    property bool shown: true
    signal clicked()

    objectName: "episodePanelButton"
    implicitWidth: row.implicitWidth + 28
    implicitHeight: 40
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.45)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.shown ? "sidebar.right" : "sidebar.left"
            size: 14
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.shown ? Texts.hidePanel : Texts.showPanel
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: button.shown ? Texts.hidePanel : Texts.showPanel
    // Takes the press for itself: the picture under the button does not
    // also take the click.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.clicked()
    }
}
