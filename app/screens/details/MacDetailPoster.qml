import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// A detail page's poster: fills its frame with the artwork (or the fallback
// art), rounded, outlined and lifted a little while the pointer is over it.
// It has no action of its own.
Item {
    id: poster

    property url url
    property string fallbackIcon: "film.fill"
    property color accent: "#22B8D4"
    // The colour around the poster (its corners are painted with it).
    property color surroundColor: "#05070B"
    readonly property bool isHovered: hover.hovered
    readonly property bool imageReady: image.ready

    scale: isHovered ? 1.015 : 1
    Behavior on scale { SpringMotion { response: 0.28; dampingFraction: 0.82 } }

    HoverHandler { id: hover }

    SoftShadow {
        cornerRadius: 14
        blur: 34
        offsetY: 22
        strength: 0.62
    }
    Item {
        anchors.fill: parent
        clip: true

        DetailFallbackArt {
            anchors.fill: parent
            visible: !image.ready
            fromColor: "#17212C"
            toColor: "#090B10"
            glow: false
            icon: poster.fallbackIcon
            iconSize: 52
            iconColor: Qt.rgba(poster.accent.r, poster.accent.g, poster.accent.b, 0.30)
        }
        CachedImage {
            id: image
            objectName: "posterImage"
            anchors.fill: parent
            source: poster.url
            fillMode: Image.PreserveAspectCrop
            placeholder: null
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.20) }
            }
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.20)
            opacity: poster.isHovered ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Motion.hover } }
        }
    }
    RoundedCornerMask {
        anchors.fill: parent
        radius: 14
        color: poster.surroundColor
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, poster.isHovered ? 0.20 : 0.08)
    }
}
