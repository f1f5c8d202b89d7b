import QtQuick
import ZumliTV.Kit

// A button of the next-episode countdown: a symbol and a word on `fill`.
Rectangle {
    id: button

    property string symbol
    property string label
    property color fill
    signal clicked()

    implicitWidth: row.implicitWidth + 48
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: fill

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        SymbolIcon {
            objectName: "countdownButtonSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 16
            color: "white"
        }
        Text {
            objectName: "countdownButtonLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            font.pixelSize: 16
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
