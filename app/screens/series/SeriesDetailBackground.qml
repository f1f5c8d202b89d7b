import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// The series page's background: near black, an amber wash from the
// top-left corner and a faint 48-point grid (the wash and grid alone with a
// transparent `baseColor`).
GridBackdrop {
    baseColor: Colors.seriesBackground
    tint: [SeriesText.alpha(Colors.seriesAccent, 0.14), SeriesText.alpha(Colors.seriesGlow, 0.34), "transparent"]
    gridStep: 48
    gridColor: Qt.rgba(1, 1, 1, 0.024)
}
