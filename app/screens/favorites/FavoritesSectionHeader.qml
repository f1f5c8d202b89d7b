import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A section's title and count, and the "See all" link on the right.
Item {
    id: header

    property string title
    property int count: 0
    property bool turkish: false

    signal seeAll()

    implicitHeight: titleText.implicitHeight

    Row {
        spacing: 10
        Text {
            id: titleText
            text: header.title
            color: Colors.favoritesTextPrimary
            font.pixelSize: 23
            font.weight: Font.Black
        }
        Text {
            anchors.baseline: titleText.baseline
            text: "· " + header.count
            color: Colors.favoritesTextTertiary
            font.pixelSize: 12
            font.bold: true
            font.family: "monospace"
        }
    }
    AbstractButton {
        objectName: "favoritesSeeAll"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: link.implicitWidth
        implicitHeight: link.implicitHeight
        onClicked: header.seeAll()
        background: null
        contentItem: Row {
            id: link
            spacing: 5
            Text {
                text: Texts.seeAllShort
                color: Colors.favoritesAccent
                font.pixelSize: 12
                font.bold: true
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.right"
                size: 12
                color: Colors.favoritesAccent
            }
        }
    }
}
