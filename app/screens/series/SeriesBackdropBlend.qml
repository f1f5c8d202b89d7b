import QtQuick
import ZumliTV.Details
import ZumliTV.Series

// The series page's wash and grid fading in over its backdrop's lower part.
DetailBackdropBlend {
    objectName: "seriesBackdropBlend"
    pageBackground: Component { SeriesDetailBackground {} }
}
