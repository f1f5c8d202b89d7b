import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Details

// The round heart of the film cards and poster tiles; the caller toggles,
// through FavoriteMarks.change so that a refused add is told here.
MouseArea {
    id: heart

    property bool isFavorite: false
    property color accent: "#22B8D4"
    property real glyphSize: 13
    property real ringOpacity: 0.12
    readonly property string tooltip: isFavorite ? Texts.removeFromFavoritesTip : Texts.addToFavoritesTip
    // It says that the favourites are full.
    readonly property bool noticeShown: notice.visible

    width: 30
    height: 30
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor

    SoftShadow {
        cornerRadius: heart.width / 2
        blur: 10
        offsetY: 5
        color: heart.isFavorite ? heart.accent : "black"
        strength: heart.isFavorite ? 0.25 : 0.22
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.58)
        border.width: 1
        border.color: heart.isFavorite ? Qt.rgba(heart.accent.r, heart.accent.g, heart.accent.b, 0.55)
                                       : Qt.rgba(1, 1, 1, heart.ringOpacity)
    }
    SymbolIcon {
        anchors.centerIn: parent
        name: heart.isFavorite ? "heart.fill" : "heart"
        size: heart.glyphSize
        font.weight: Font.Black
        color: heart.isFavorite ? heart.accent : "white"
    }
    ToolTip.visible: containsMouse && !notice.visible
    ToolTip.delay: 600
    ToolTip.text: tooltip
    FavoritesFullNotice { id: notice }
}
