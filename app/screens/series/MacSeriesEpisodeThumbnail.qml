import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// An episode's picture: the artwork (or the placeholder), a shade, the
// "S01 · E05" badge, the play mark and, with a progress, the watched part
// along the bottom edge. It takes no clicks; its holder does. Every layer
// is rounded by itself (the artwork is cut with transparent corners), so
// whatever lies behind it shows at its corners.
Item {
    id: thumbnail

    property string url
    property string badge
    // The watched fraction; a negative value draws no bar.
    property real progress: -1
    readonly property real radius: 10

    Component {
        id: placeholder
        Rectangle {
            radius: thumbnail.radius
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Colors.seriesPosterTop }
                GradientStop { position: 1; color: Colors.seriesPosterBottom }
            }
            SymbolIcon {
                anchors.centerIn: parent
                name: "play.tv.fill"
                size: 32
                font.bold: true
                color: SeriesText.alpha(Colors.seriesAccent, 0.3)
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: thumbnail.url.length === 0
        sourceComponent: placeholder
    }
    CachedImage {
        objectName: "episodeArtwork"
        anchors.fill: parent
        visible: thumbnail.url.length > 0
        source: thumbnail.url
        fillMode: Image.PreserveAspectCrop
        cornerRadius: thumbnail.radius
        placeholder: placeholder
    }
    Rectangle {
        anchors.fill: parent
        radius: thumbnail.radius
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.18) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.62) }
        }
    }
    Rectangle {
        x: 10
        y: 10
        width: badgeText.implicitWidth + 14
        height: 22
        radius: 5
        color: Qt.rgba(0, 0, 0, 0.45)
        Text {
            id: badgeText
            objectName: "episodeBadge"
            anchors.centerIn: parent
            text: thumbnail.badge
            font.pixelSize: 10
            font.weight: Font.Black
            font.family: "monospace"
            color: "white"
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 42
        height: 42
        radius: 21
        color: Qt.rgba(1, 1, 1, 0.94)
        SymbolIcon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 1
            name: "play.fill"
            size: 15
            font.bold: true
            color: Colors.seriesBackground
        }
    }
    // The bar follows the picture's rounded bottom corners; the watched
    // part is the start of a bar as long as the track.
    RoundedBand {
        objectName: "episodeProgress"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 3
        visible: thumbnail.progress >= 0
        roundTop: false
        radius: thumbnail.radius
        color: Qt.rgba(1, 1, 1, 0.2)
        Item {
            objectName: "episodeProgressFill"
            width: parent.width * Math.max(0, thumbnail.progress)
            height: parent.height
            clip: true
            RoundedBand {
                width: thumbnail.width
                height: parent.height
                roundTop: false
                radius: thumbnail.radius
                color: Colors.seriesAccent
            }
        }
    }
}
