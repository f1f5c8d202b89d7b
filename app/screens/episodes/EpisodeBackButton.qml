import QtQuick
import ZumliTV.Kit

// The round back button of the top bar.
Item {
    id: button

    signal clicked()

    objectName: "episodeBackButton"
    implicitWidth: 44
    implicitHeight: 44

    SoftShadow { cornerRadius: 22; blur: 18; offsetY: 8; strength: 0.45; color: "black" }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.45)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: "chevron.left"
        size: 20
        color: "white"
    }
    // Takes the press for itself: the picture under the button does not
    // also take the click.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.clicked()
    }
}
