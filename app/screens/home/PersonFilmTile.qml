import QtQuick
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Metadata

// A film of the person page: 2:3 artwork and the credit texts.
Item {
    id: tile

    required property int index
    required property string title
    required property string year
    required property string roleLine
    required property url artworkUrl
    signal clicked()

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 10
        Rectangle {
            width: parent.width
            height: width * 1.5
            radius: 10
            color: Colors.personArtworkFill
            clip: true
            SymbolIcon { anchors.centerIn: parent; name: "film"; size: 26; color: Qt.rgba(1, 1, 1, 0.25) }
            CachedImage {
                objectName: "personFilmArtwork"
                anchors.fill: parent
                cornerRadius: 10
                source: tile.artworkUrl
                fillMode: Image.PreserveAspectCrop
                placeholder: Component { Item {} }
            }
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.06)
        }
        PersonCreditTexts {
            width: parent.width
            title: tile.title
            year: tile.year
            roleLine: tile.roleLine
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.clicked()
    }
}
