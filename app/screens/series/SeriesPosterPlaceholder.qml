import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// The picture shown where a series or episode has no artwork: a dark
// diagonal gradient with the series symbol.
Rectangle {
    property real symbolSize: 38
    property real symbolOpacity: 0.3

    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: Colors.seriesPosterTop }
        GradientStop { position: 1; color: Colors.seriesPosterBottom }
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: "play.tv.fill"
        size: parent.symbolSize
        font.bold: true
        color: SeriesText.alpha(Colors.seriesAccent, parent.symbolOpacity)
    }
}
