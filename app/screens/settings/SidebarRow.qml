import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// One section of the sidebar; the selected one glows in the accent with a
// bar on its leading edge.
Item {
    id: row

    // Already in upper case, as the language writes it.
    property string title
    property string icon
    property bool isSelected: false
    signal clicked()

    implicitHeight: line.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        visible: row.isSelected
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(Colors.settingsAccent.r, Colors.settingsAccent.g, Colors.settingsAccent.b, 0.2) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        width: 2
        height: parent.height
        color: row.isSelected ? Colors.settingsAccent : "transparent"
    }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 11
        SymbolIcon {
            Layout.preferredWidth: 20
            name: row.icon
            size: 16
            font.weight: Font.DemiBold
            color: row.isSelected ? Colors.settingsAccent : Qt.rgba(1, 1, 1, 0.4)
        }
        Text {
            Layout.fillWidth: true
            text: row.title
            color: row.isSelected ? "white" : Qt.rgba(1, 1, 1, 0.62)
            font.pixelSize: 13
            font.weight: row.isSelected ? Font.Bold : Font.DemiBold
            font.letterSpacing: 0.5
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
        }
        SymbolIcon {
            name: "chevron.right"
            size: 10
            font.bold: true
            color: row.isSelected ? Colors.settingsAccent : Qt.rgba(1, 1, 1, 0.28)
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
}
