import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The round heart of a poster tile: amber and filled for a favourite. The
// caller toggles through FavoriteMarks.change, so a refused add is told here.
MouseArea {
    id: heart

    property bool isFavorite
    property real diameter: 28
    property real glyphSize: 12

    implicitWidth: diameter
    implicitHeight: diameter
    cursorShape: Qt.PointingHandCursor
    hoverEnabled: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.58)
        border.width: 1
        border.color: heart.isFavorite ? SeriesText.alpha(Colors.seriesAccent, 0.55) : Qt.rgba(1, 1, 1, 0.14)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: heart.isFavorite ? "heart.fill" : "heart"
        size: heart.glyphSize
        font.weight: Font.Black
        color: heart.isFavorite ? Colors.seriesAccent : "white"
    }
    FavoritesFullNotice { id: notice }
    ToolTipText {
        visible: heart.containsMouse && !notice.visible
        text: heart.isFavorite ? Texts.removeFromFavoritesTip
                               : Texts.addToFavoritesTip
    }
}
