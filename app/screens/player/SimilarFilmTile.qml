import QtQuick
import ZumliTV.Kit

// A similar film: its 2:3 poster (a gradient until it loads) and title.
Column {
    id: tile

    property string title
    property string posterURL

    spacing: 7

    Rectangle {
        width: tile.width
        height: width * 1.5
        radius: 6
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: Qt.rgba(Colors.playerAccent.r, Colors.playerAccent.g, Colors.playerAccent.b, 0.55) }
            GradientStop { position: 1; color: Qt.rgba(Colors.playerSlate.r, Colors.playerSlate.g, Colors.playerSlate.b, 0.9) }
        }
        // Cut round with transparent corners (a clip is square).
        CachedImage {
            objectName: "similarFilmPoster"
            anchors.fill: parent
            cornerRadius: 6
            source: tile.posterURL
            fillMode: Image.PreserveAspectCrop
            placeholder: Component { Item {} }
        }
    }
    Text {
        width: tile.width
        text: tile.title
        font.pixelSize: 11
        font.bold: true
        color: "white"
        elide: Text.ElideRight
    }
}
