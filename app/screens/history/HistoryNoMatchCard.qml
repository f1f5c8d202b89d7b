import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// History exists, but none of the chosen kind: a dashed card with a line
// of text.
Item {
    id: card

    property string text

    implicitHeight: content.implicitHeight + 120

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.025)
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Colors.historyHairline
            strokeWidth: 1.2
            strokeStyle: ShapePath.DashLine
            dashPattern: [6 / 1.2, 6 / 1.2]
            fillColor: "transparent"
            startX: 16.6; startY: 0.6
            PathLine { x: card.width - 16.6; y: 0.6 }
            PathArc { x: card.width - 0.6; y: 16.6; radiusX: 16; radiusY: 16 }
            PathLine { x: card.width - 0.6; y: card.height - 16.6 }
            PathArc { x: card.width - 16.6; y: card.height - 0.6; radiusX: 16; radiusY: 16 }
            PathLine { x: 16.6; y: card.height - 0.6 }
            PathArc { x: 0.6; y: card.height - 16.6; radiusX: 16; radiusY: 16 }
            PathLine { x: 0.6; y: 16.6 }
            PathArc { x: 16.6; y: 0.6; radiusX: 16; radiusY: 16 }
        }
    }
    Column {
        id: content
        anchors.centerIn: parent
        spacing: 14
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "clock.badge.xmark"
            size: 26
            color: Colors.historyTextTertiary
        }
        Text {
            objectName: "historyNoMatchText"
            text: card.text
            color: Colors.historyTextPrimary
            font.pixelSize: 20
            font.weight: Font.Black
        }
    }
}
