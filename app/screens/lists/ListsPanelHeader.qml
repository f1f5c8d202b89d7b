import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit

// The header band of a lists panel: icon tile, title and subtitle, close.
RowLayout {
    id: header

    property string symbol
    property color accent: Colors.listsAccent
    property string title
    property string subtitle
    signal closeClicked()

    width: parent ? parent.width : implicitWidth
    spacing: 14

    ListsIconTile {
        Layout.leftMargin: 26
        Layout.topMargin: 26
        Layout.bottomMargin: 26
        symbol: header.symbol
        accent: header.accent
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: header.title
            font.pixelSize: 27
            font.weight: Font.Black
            color: Colors.listsTextPrimary
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            text: header.subtitle
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    ListsCloseButton {
        Layout.rightMargin: 26
        onClicked: header.closeClicked()
    }
}
