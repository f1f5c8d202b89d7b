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
    // Every layer is rounded by itself (the artwork is cut with transparent
    // corners), so whatever lies behind the poster shows at its corners.
    Rectangle {
        objectName: "posterFallback"
        anchors.fill: parent
        visible: !image.ready
        radius: 14
        gradient: Gradient {
            GradientStop { position: 0; color: "#17212C" }
            GradientStop { position: 1; color: "#090B10" }
        }
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: !image.ready
        name: poster.fallbackIcon
        size: 52
        font.weight: Font.Bold
        color: Qt.rgba(poster.accent.r, poster.accent.g, poster.accent.b, 0.30)
    }
    CachedImage {
        id: image
        objectName: "posterImage"
        anchors.fill: parent
        cornerRadius: 14
        source: poster.url
        fillMode: Image.PreserveAspectCrop
        placeholder: null
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.20) }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.20)
        opacity: poster.isHovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.hover } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, poster.isHovered ? 0.20 : 0.08)
    }
}
