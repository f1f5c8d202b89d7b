import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Playback
import ZumliTV.Player
import ZumliTV.Episodes

// The floating mini player of an episode: the same engine's picture in a
// surface of its own, a compact transport, the engine badge and a close
// button, the series tag, code and title, a volume pill, a thin progress
// line and the resize handle. Always shown; acts on the screen's state.
Rectangle {
    id: mini

    required property EpisodePlayerController controller

    objectName: "episodeMiniPlayer"
    anchors.fill: parent
    implicitWidth: 460
    implicitHeight: 259
    radius: 16
    color: "black"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)
    clip: true

    MoviePlayerSurface {
        objectName: "episodeMiniSurface"
        anchors.fill: parent
        enabled: false
        kind: mini.controller.surfaceKind
        identity: mini.controller.miniSurfaceIdentity
    }

    EdgeShadeGradients {
        anchors.fill: parent
        topHeight: 86
        bottomHeight: 118
        topOpacity: 0.72
        bottomOpacity: 0.86
    }

    Row {
        anchors.centerIn: parent
        spacing: 14
        PlayerCircleButton {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "gobackward.10"
            glyphSize: 18
            diameter: 40
            fill: 0.42
            onClicked: mini.controller.seekBackward10()
        }
        Item {
            width: 54
            height: 54
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.48)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.12)
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: mini.controller.isMiniBusy
                running: visible
            }
            SymbolIcon {
                anchors.centerIn: parent
                visible: !mini.controller.isMiniBusy
                name: mini.controller.isPlaying ? "pause.fill" : "play.fill"
                size: 20
                color: "white"
            }
            TapHandler { onTapped: mini.controller.miniPlayerPlayPause() }
        }
        PlayerCircleButton {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "goforward.10"
            glyphSize: 18
            diameter: 40
            fill: 0.42
            onClicked: mini.controller.seekForward10()
        }
    }

    Row {
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        Item { width: 18; height: 26 }
        EngineBadgeView {
            anchors.verticalCenter: parent.verticalCenter
            alwaysVisible: true
        }
        Rectangle {
            objectName: "episodeMiniClose"
            width: 26
            height: 26
            radius: 13
            color: Qt.rgba(0, 0, 0, 0.48)
            SymbolIcon {
                anchors.centerIn: parent
                name: "xmark"
                size: 11
                color: "white"
            }
            HoverHandler { id: closeHover }
            ToolTip.visible: closeHover.hovered
            ToolTip.text: Texts.closeMiniPlayerTip
            TapHandler { onTapped: mini.controller.closeMiniPlayer() }
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        height: 44

        Column {
            anchors.left: parent.left
            anchors.right: volumePill.left
            anchors.rightMargin: 12
            anchors.bottom: parent.bottom
            spacing: 4
            Row {
                spacing: 6
                EpisodeSeriesTag {
                    anchors.verticalCenter: parent.verticalCenter
                    fontSize: 9
                    spacing: 1
                    horizontalPadding: 7
                    verticalPadding: 3
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: mini.controller.episodeCode
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.bold: true
                    color: Colors.episodeAccent
                }
            }
            Text {
                width: parent.width
                text: mini.controller.episodeTitle
                font.pixelSize: 15
                font.weight: Font.Black
                color: "white"
                elide: Text.ElideRight
            }
        }

        EpisodeMiniVolumePill {
            id: volumePill
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            volume: mini.controller.volume
        }
    }

    Item {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 3
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, 0.14)
        }
        Rectangle {
            width: parent.width * mini.controller.progressFraction
            height: parent.height
            color: Colors.episodeAccent
        }
    }

    FloatingMiniPlayerResizeHandle {
        width: 28
        height: 28
        aspectRatio: 16 / 9
        minSize: Qt.size(320, 180)
        SymbolIcon {
            x: 7
            y: 7
            name: "arrow.up.left.and.arrow.down.right"
            size: 10
            color: Qt.rgba(1, 1, 1, 0.38)
            enabled: false
        }
    }
}
