import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit

// Nothing matched: a magnifier, a title and a hint, in a dashed frame.
Item {
    id: panel

    property bool turkish: false

    implicitHeight: column.implicitHeight + 152

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.025)
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.12)
            strokeWidth: 1.4
            strokeStyle: ShapePath.DashLine
            dashPattern: [6 / 1.4, 6 / 1.4]
            fillColor: "transparent"
            startX: 18.7; startY: 0.7
            PathLine { x: panel.width - 18.7; y: 0.7 }
            PathArc { x: panel.width - 0.7; y: 18.7; radiusX: 18; radiusY: 18 }
            PathLine { x: panel.width - 0.7; y: panel.height - 18.7 }
            PathArc { x: panel.width - 18.7; y: panel.height - 0.7; radiusX: 18; radiusY: 18 }
            PathLine { x: 18.7; y: panel.height - 0.7 }
            PathArc { x: 0.7; y: panel.height - 18.7; radiusX: 18; radiusY: 18 }
            PathLine { x: 0.7; y: 18.7 }
            PathArc { x: 18.7; y: 0.7; radiusX: 18; radiusY: 18 }
        }
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 18
            color: Qt.rgba(Colors.searchAccent.r, Colors.searchAccent.g, Colors.searchAccent.b, 0.12)
            SymbolIcon {
                anchors.centerIn: parent
                name: "magnifyingglass"
                size: 34
                color: Colors.searchAccent
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.noResults
            color: "white"
            font.pixelSize: 24
            font.weight: Font.Black
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.searchNoResultsHint
            color: Qt.rgba(1, 1, 1, 0.62)
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }
}
