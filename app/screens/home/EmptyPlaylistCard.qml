import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Home

// The card in place of the list when no playlist is saved: a dashed
// invitation to add one.
Item {
    id: card

    signal clicked()

    implicitHeight: row.implicitHeight + 40

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Colors.dashboardRowFill
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Colors.dashboardCardStroke
            strokeWidth: 1
            strokeStyle: ShapePath.DashLine
            dashPattern: [5, 4]
            fillColor: "transparent"
            startX: 12; startY: 0.5
            PathLine { x: card.width - 12; y: 0.5 }
            PathArc { x: card.width - 0.5; y: 12; radiusX: 11.5; radiusY: 11.5 }
            PathLine { x: card.width - 0.5; y: card.height - 12 }
            PathArc { x: card.width - 12; y: card.height - 0.5; radiusX: 11.5; radiusY: 11.5 }
            PathLine { x: 12; y: card.height - 0.5 }
            PathArc { x: 0.5; y: card.height - 12; radiusX: 11.5; radiusY: 11.5 }
            PathLine { x: 0.5; y: 12 }
            PathArc { x: 12; y: 0.5; radiusX: 11.5; radiusY: 11.5 }
        }
    }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14
        Rectangle {
            implicitWidth: 42
            implicitHeight: 42
            radius: 10
            color: Qt.rgba(Colors.dashboardCyan.r, Colors.dashboardCyan.g, Colors.dashboardCyan.b, 0.12)
            SymbolIcon { anchors.centerIn: parent; name: "plus"; size: 18; font.bold: true; color: Colors.dashboardCyan }
        }
        ColumnLayout {
            spacing: 4
            Text {
                text: Texts.addM3UPlaylist
                font.pixelSize: 15
                font.bold: true
                color: Colors.dashboardTextPrimary
            }
            Text {
                text: Texts.emptyPlaylistHint
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Colors.dashboardTextSecondary
            }
        }
        Item { Layout.fillWidth: true }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
