import QtQuick
import ZumliTV.Kit
import ZumliTV.Details

// The artwork shown while a backdrop or poster has no image: a diagonal
// gradient, optionally a glow from the top-right corner, and the symbol,
// centred or, with `iconInCorner`, in the glow's top-right corner
// `iconMargin` from both edges (a header drawn over the art keeps its
// centre).
Item {
    id: art

    property color fromColor: "#10262D"
    property color toColor: "black"
    property bool glow: true
    property color accent: "#22B8D4"
    property real glowRadius: 560
    property string icon: "film.fill"
    property real iconSize: 96
    property color iconColor: Qt.rgba(1, 1, 1, 0.11)
    property bool iconInCorner: false
    property real iconMargin: 40

    FallbackArtGradient {
        anchors.fill: parent
        // The glow's circle may reach past a small item's edges.
        clip: art.glow && (art.glowRadius > width || art.glowRadius > height)
        fromColor: art.fromColor
        toColor: art.toColor
        glowColor: art.glow ? Qt.rgba(art.accent.r, art.accent.g, art.accent.b, 0.24) : "transparent"
        glowRadius: art.glowRadius
        focalRadius: 20
    }
    SymbolIcon {
        objectName: "fallbackSymbol"
        x: art.iconInCorner ? parent.width - width - art.iconMargin : (parent.width - width) / 2
        y: art.iconInCorner ? art.iconMargin : (parent.height - height) / 2
        name: art.icon
        size: art.iconSize
        font.weight: Font.Bold
        color: art.iconColor
    }
}
