import QtQuick
import ZumliTV.Kit

// A feature of the login's left panel: symbol tile, title, description.
Row {
    property string symbol
    property string title
    property string description

    spacing: 12

    Rectangle {
        width: 36
        height: 36
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.15)
        SymbolIcon {
            anchors.centerIn: parent
            name: parent.parent.symbol
            size: 16
            color: "white"
        }
    }
    Column {
        spacing: 2
        Text {
            text: parent.parent.title
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Text {
            text: parent.parent.description
            color: Qt.rgba(1, 1, 1, 0.65)
            font.pixelSize: 12
        }
    }
}
