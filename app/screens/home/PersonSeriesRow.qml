import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Metadata

// A series of the person page: small artwork, the credit texts and a play
// badge, on a card.
Rectangle {
    id: row

    required property int index
    required property string title
    required property string year
    required property string roleLine
    required property url artworkUrl
    signal clicked()

    implicitHeight: layout.implicitHeight + 24
    radius: 12
    color: Colors.personCardFill
    border.width: 1
    border.color: Colors.personCardStroke

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Rectangle {
            implicitWidth: 46
            implicitHeight: 64
            radius: 6
            color: Colors.personArtworkFill
            clip: true
            SymbolIcon { anchors.centerIn: parent; name: "play.rectangle"; size: 16; color: Qt.rgba(1, 1, 1, 0.25) }
            CachedImage {
                objectName: "personSeriesArtwork"
                anchors.fill: parent
                cornerRadius: 6
                source: row.artworkUrl
                fillMode: Image.PreserveAspectCrop
                placeholder: Component { Item {} }
            }
        }
        PersonCreditTexts {
            Layout.fillWidth: true
            title: row.title
            year: row.year
            roleLine: row.roleLine
            roleSize: 10
            roleWeight: Font.Bold
        }
        Rectangle {
            implicitWidth: 28
            implicitHeight: 28
            radius: 14
            color: Colors.personAccent
            SymbolIcon { anchors.centerIn: parent; name: "play.fill"; size: 10; color: "white" }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
}
