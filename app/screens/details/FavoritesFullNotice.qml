import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Details

// What a heart says when the store refused its add because the favourites
// of that kind are full: "Favorites are full…" beside the heart. Every
// heart has one; it shows while its heart is FavoriteMarks' notice heart
// (or while `shown` says so, for a page that keeps the notice itself), and
// a press elsewhere closes it.
//
//     CardHeartButton { id: heart; onClicked: FavoriteMarks.change(heart, () => …) }
ToolTip {
    id: notice

    property Item heart: parent
    property bool shown: heart !== null && FavoriteMarks.noticeHeart === heart
    signal dismissed()

    objectName: "favoritesFullNotice"
    visible: shown
    text: Texts.favoritesFull
    onClosed: {
        FavoriteMarks.dismissNotice(notice.heart)
        notice.dismissed()
    }
}
