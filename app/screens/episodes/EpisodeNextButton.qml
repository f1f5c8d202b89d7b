import QtQuick
import ZumliTV.Kit

// The bottom bar's next-episode button.
Rectangle {
    id: button

    signal clicked()

    objectName: "episodeNextButton"
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 40
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.26)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.1)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "play.rectangle"
            size: 16
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.nextEpisode
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
        }
    }
    // Takes the press for itself: the picture under the button does not
    // also take the click.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.clicked()
    }
}
