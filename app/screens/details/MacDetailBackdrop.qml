import QtQuick
import ZumliTV.Kit

// The shaded artwork behind a detail page's header. Fills the frame it is
// given: the image (or the fallback art), a vertical and a horizontal shade,
// a faint sheen, fading out towards the bottom into `background`. Takes no
// clicks.
Item {
    id: backdrop

    property url url
    property string fallbackIcon: "film.fill"
    property color accent: "#22B8D4"
    property color background: "#05070B"
    readonly property bool imageReady: image.ready

    clip: true

    DetailFallbackArt {
        anchors.fill: parent
        visible: !image.ready
        accent: backdrop.accent
        icon: backdrop.fallbackIcon
    }
    CachedImage {
        id: image
        objectName: "backdropImage"
        anchors.fill: parent
        source: backdrop.url
        fillMode: Image.PreserveAspectCrop
        placeholder: null
    }
    // Vertical shade into the background colour.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.25) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.55) }
            GradientStop { position: 1.0; color: backdrop.background }
        }
    }
    // Horizontal shade, darkest at the leading edge.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.92) }
            GradientStop { position: 0.24; color: Qt.rgba(0, 0, 0, 0.82) }
            GradientStop { position: 0.44; color: Qt.rgba(0, 0, 0, 0.58) }
            GradientStop { position: 0.62; color: Qt.rgba(0, 0, 0, 0.32) }
            GradientStop { position: 0.80; color: Qt.rgba(0, 0, 0, 0.12) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }
    // Sheen.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.025) }
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0.02) }
        }
    }
    // The fade-out of the lower part: the page background shows through
    // more and more below 70 % of the height and wholly at the bottom edge.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.70; color: "transparent" }
            GradientStop { position: 0.82; color: Qt.rgba(backdrop.background.r, backdrop.background.g, backdrop.background.b, 0.18) }
            GradientStop { position: 0.94; color: Qt.rgba(backdrop.background.r, backdrop.background.g, backdrop.background.b, 0.70) }
            GradientStop { position: 1.0; color: backdrop.background }
        }
    }
}
