import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// Favourites exist, but none of the chosen kind: a faint card in a dashed
// frame with a broken heart and a line of text.
Item {
    id: card

    property string text

    implicitHeight: content.implicitHeight + 120

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.025)
    }
    // Dashes of 6 with gaps of 6 (the pattern counts in line widths),
    // drawn just inside the rounded edge.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Colors.favoritesHairline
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
            name: "heart.slash"
            size: 26
            color: Colors.favoritesTextTertiary
        }
        Text {
            objectName: "favoritesTabEmptyText"
            text: card.text
            color: Colors.favoritesTextPrimary
            font.pixelSize: 20
            font.weight: Font.Black
        }
    }
}
