import QtQuick

// One element of a staggered entrance: fades in and rises 18 points,
// 0.55 s ease-out, after `delay` ms, once `shown` becomes true.
Item {
    id: entrance

    property bool shown: false
    property int delay: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: 0

    Item {
        id: holder
        width: entrance.width
        height: entrance.height
        transform: Translate { id: rise; y: 18 }
    }

    onShownChanged: if (shown) animation.start()

    SequentialAnimation {
        id: animation
        PauseAnimation { duration: entrance.delay }
        ParallelAnimation {
            NumberAnimation { target: entrance; property: "opacity"; to: 1; duration: 550; easing.type: Easing.OutQuad }
            NumberAnimation { target: rise; property: "y"; to: 0; duration: 550; easing.type: Easing.OutQuad }
        }
    }
}
