import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Playback
import ZumliTV.Services
import ZumliTV.LiveTV

// The player in the floating mini-player window: the picture with its
// own always-visible controls and a resize corner.
Item {
    id: mini

    property LiveTVPlayerController player
    property string programmeTitle
    readonly property bool tr: LocalizationManager.language === "tr"

    Rectangle { anchors.fill: parent; color: "black" }
    LiveTVPlayerContent {
        anchors.fill: parent
        player: mini.player
        programmeTitle: mini.programmeTitle
        showVideo: true
        forceSurface: true
        keepOverlays: false
        showControls: false
        enabled: false
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    Item {
        anchors.fill: parent
        anchors.margins: 12
        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
            Item { width: 18; height: 1 }
            LiveTVLiveBadge { dotSize: 5; fontSize: 9; spacing: 6 }
            EngineBadgeView { alwaysVisible: true; anchors.verticalCenter: parent.verticalCenter }
        }
        Rectangle {
            objectName: "closePiPButton"
            readonly property string tooltip: Texts.closeMiniPlayerTip
            anchors.right: parent.right
            width: 26
            height: 26
            radius: 13
            color: Qt.rgba(0, 0, 0, 0.45)
            Accessible.role: Accessible.Button
            Accessible.name: tooltip
            SymbolIcon { anchors.centerIn: parent; name: "xmark"; size: 11; color: "white" }
            ToolTip.visible: closeHover.hovered
            ToolTip.text: tooltip
            HoverHandler { id: closeHover }
            TapHandler { onTapped: mini.player.closePictureInPicture() }
        }
        Column {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width - 54
            spacing: 4
            Text {
                width: parent.width
                text: mini.programmeTitle !== "" ? mini.programmeTitle : mini.player.channelName
                font.pixelSize: 14
                font.weight: Font.Black
                color: "white"
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: mini.player.channelCategoryName ?? Texts.live
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.62)
                elide: Text.ElideRight
            }
        }
        LiveTVRoundButton {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            diameter: 42
            symbolSize: 18
            shadowed: false
            fillOpacity: 0.46
            busy: !mini.player.canTogglePlayback
            symbol: mini.player.activeEngineIsPlaying ? "pause.fill" : "play.fill"
            onClicked: mini.player.togglePlayPause()
        }
    }
    FloatingMiniPlayerResizeHandle {
        x: 0
        y: 0
        width: 28
        height: 28
        aspectRatio: 16 / 9
        minSize: Qt.size(320, 180)
        SymbolIcon {
            anchors.fill: parent
            anchors.margins: 7
            name: "arrow.up.left.and.arrow.down.right"
            size: 10
            color: Qt.rgba(1, 1, 1, 0.38)
        }
    }
}
