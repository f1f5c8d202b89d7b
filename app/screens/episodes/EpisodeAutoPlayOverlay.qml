import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Episodes

// The next-episode countdown over the whole stage: which episode comes,
// the ring with the seconds left, and cancel and play-now.
Rectangle {
    id: overlay

    required property EpisodePlayerController controller
    readonly property bool shown: controller.showAutoPlayOverlay

    objectName: "episodeAutoPlay"
    color: Qt.rgba(0, 0, 0, 0.85)
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.9
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Behavior on scale { NumberAnimation { duration: 200 } }

    // Clicks do not reach the stage under the countdown.
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds }

    Column {
        anchors.centerIn: parent
        spacing: 32

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                objectName: "nextEpisodeLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Texts.nextEpisode
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Colors.episodeCountdownTextMuted
            }
            Text {
                objectName: "nextEpisodeHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                text: overlay.controller.nextEpisodeHeading
                font.pixelSize: 28
                font.bold: true
                color: "white"
            }
            Text {
                objectName: "nextEpisodeTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text !== ""
                width: Math.min(implicitWidth, 480)
                text: overlay.controller.nextEpisodeTitle
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Colors.episodeCountdownTextSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 100
            Shape {
                objectName: "episodeCountdownRing"
                anchors.fill: parent
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    objectName: "episodeCountdownTrack"
                    strokeColor: Colors.episodeCountdownControl
                    strokeWidth: 6
                    fillColor: "transparent"
                    PathAngleArc { centerX: 50; centerY: 50; radiusX: 47; radiusY: 47; startAngle: 0; sweepAngle: 360 }
                }
                ShapePath {
                    objectName: "episodeCountdownArc"
                    strokeColor: Colors.episodeAccent
                    strokeWidth: 6
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 50
                        centerY: 50
                        radiusX: 47
                        radiusY: 47
                        startAngle: -90
                        sweepAngle: 360 * overlay.controller.autoPlay.fraction
                        Behavior on sweepAngle { NumberAnimation { duration: 1000 } }
                    }
                }
            }
            Text {
                objectName: "episodeCountdown"
                anchors.centerIn: parent
                text: overlay.controller.autoPlay.secondsLeft
                font.pixelSize: 42
                font.bold: true
                color: "white"
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            EpisodeCountdownButton {
                objectName: "episodeCancelAutoPlay"
                symbol: "xmark"
                label: Texts.cancel
                fill: Colors.episodeCountdownControl
                onClicked: overlay.controller.cancelAutoPlay()
            }
            EpisodeCountdownButton {
                objectName: "episodePlayNow"
                symbol: "play.fill"
                label: Texts.playNow
                fill: Colors.episodeAccent
                onClicked: overlay.controller.playNextEpisode()
            }
        }
    }
}
