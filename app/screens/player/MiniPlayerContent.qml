import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Playback
import ZumliTV.Services
import ZumliTV.Player

// The floating mini player: the same engine's picture in a surface of its
// own, a transport, the engine badge and a close button, the film's badge,
// year and title, a volume pill, a thin progress line and the resize
// handle. Always shown; acts on the same state as the main controls.
Rectangle {
    id: mini

    required property MoviePlayerController controller

    objectName: "miniPlayerContent"
    anchors.fill: parent
    implicitWidth: 460
    implicitHeight: 259
    radius: 16
    color: "black"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)
    clip: true

    MoviePlayerSurface {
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
            onClicked: mini.controller.skipBackward()
        }
        Item {
            width: 54
            height: 54
            readonly property bool waiting: mini.controller.engineIsBuffering && !mini.controller.engineIsPlaying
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
                visible: parent.waiting
                running: visible
            }
            PlayerCircleButton {
                objectName: "miniPlayPause"
                anchors.centerIn: parent
                visible: !parent.waiting
                symbol: mini.controller.engineIsPlaying ? "pause.fill" : "play.fill"
                glyphSize: 20
                diameter: 54
                fill: 0
                onClicked: mini.controller.miniPlayerPlayPause()
            }
        }
        PlayerCircleButton {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "goforward.10"
            glyphSize: 18
            diameter: 40
            fill: 0.42
            onClicked: mini.controller.skipForward()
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
            objectName: "miniClose"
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
        height: 40

        Column {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.right: volumePill.left
            anchors.rightMargin: 12
            spacing: 4
            Row {
                spacing: 6
                FilmBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.movieBadge
                    pixelSize: 9
                    horizontalPadding: 7
                    verticalPadding: 3
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: mini.controller.displayYear
                    font.pixelSize: 10
                    font.bold: true
                    font.family: "monospace"
                    color: Qt.rgba(1, 1, 1, 0.62)
                }
            }
            Text {
                width: parent.width
                text: mini.controller.displayTitle
                font.pixelSize: 15
                font.weight: Font.Black
                color: "white"
                elide: Text.ElideRight
            }
        }

        Rectangle {
            id: volumePill
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: pill.implicitWidth + 16
            height: 30
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.42)
            Row {
                id: pill
                anchors.centerIn: parent
                spacing: 7
                Item {
                    width: 20
                    height: 24
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: mini.controller.volume.compactIconName
                        size: 11
                        color: "white"
                    }
                    TapHandler { onTapped: mini.controller.volume.toggleMute() }
                }
                Slider {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 74
                    tint: "white"
                    from: 0
                    to: 1
                    value: mini.controller.volume.sliderValue
                    onMoved: mini.controller.volume.setVolumeFromCompactSlider(value)
                }
            }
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
            objectName: "miniProgress"
            width: parent.width * mini.controller.progressFraction
            height: parent.height
            color: Colors.playerAccent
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
