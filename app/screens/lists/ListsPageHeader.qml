import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// The lists page's title block with its New List button.
RowLayout {
    id: header
    signal newList()
    spacing: 18

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        RowLayout {
            spacing: 8
            SymbolIcon {
                name: "list.bullet.rectangle.fill"
                size: 12
                font.weight: Font.Black
                color: Colors.listsAccent
            }
            Text {
                text: Texts.personalCollections
                font.pixelSize: 11
                font.weight: Font.Bold
                font.family: "monospace"
                font.letterSpacing: 1.5
                color: Colors.listsAccent
            }
        }
        Text {
            Layout.fillWidth: true
            text: Texts.lists
            font.pixelSize: 42
            font.weight: Font.Black
            color: Colors.listsTextPrimary
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 30
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            text: Texts.listsPageDescription
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    ListsAccentButton {
        objectName: "listsHeaderNewList"
        Layout.alignment: Qt.AlignTop
        Layout.leftMargin: 18
        radius: 10
        fontSize: 12
        text: Texts.newList
        onClicked: header.newList()
    }
}
