import QtQuick
import ZumliTV.Kit

// One entry of the bottom bar: symbol over title, lit with the accent when
// its section is shown.
Item {
    id: entry

    required property string item
    required property string icon
    required property string title
    required property bool selected

    signal clicked()

    objectName: "bottomBarEntry_" + item
    implicitWidth: Math.max(52, column.implicitWidth) + 12
    implicitHeight: column.implicitHeight + 16

    // Glow of the lit entry: accent 0.45, radius 12, 6 below.
    SoftShadow {
        visible: entry.selected
        color: Colors.shellAccent
        strength: 0.45
        blur: 12
        offsetY: 6
        cornerRadius: 12
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: entry.selected ? Colors.shellAccent : "transparent"
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 3

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: entry.icon
            size: 15
            color: titleText.color
        }

        Text {
            id: titleText
            anchors.horizontalCenter: parent.horizontalCenter
            text: entry.title
            color: entry.selected ? "white" : Colors.shellTextSecondary
            font.pixelSize: 10
            font.weight: entry.selected ? Font.Bold : Font.DemiBold
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 7
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.clicked()
    }
}
