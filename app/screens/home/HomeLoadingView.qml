import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Home

// The card shown while the home view model loads the active catalogue:
// a turning ring with the stage's symbol, the stage message, a progress
// bar with a shimmer and the percentage, and the counts known so far.
Rectangle {
    id: card

    required property HomeDashboardController controller
    readonly property var viewModel: controller.viewModel
    readonly property real progress: viewModel.loadingProgress

    implicitWidth: column.implicitWidth + 96
    implicitHeight: column.implicitHeight + 96
    radius: 24
    color: Qt.rgba(Colors.themeCard.r, Colors.themeCard.g, Colors.themeCard.b, 0.8)
    border.width: 1
    border.color: Colors.themeDivider

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        spacing: 32

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 100
            implicitHeight: 100
            Shape {
                id: ring
                anchors.fill: parent
                layer.enabled: true
                layer.samples: 4
                // A 4-pt ring: the band between two circles, filled with
                // an angular gradient of the accent.
                ShapePath {
                    strokeWidth: -1
                    fillRule: ShapePath.OddEvenFill
                    fillGradient: ConicalGradient {
                        centerX: 50; centerY: 50
                        angle: 0
                        GradientStop { position: 0.0; color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.8) }
                        GradientStop { position: 0.33; color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.2) }
                        GradientStop { position: 0.66; color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.6) }
                        GradientStop { position: 1.0; color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.8) }
                    }
                    startX: 100; startY: 50
                    PathAngleArc { centerX: 50; centerY: 50; radiusX: 50; radiusY: 50; startAngle: 0; sweepAngle: 360 }
                    PathMove { x: 96; y: 50 }
                    PathAngleArc { centerX: 50; centerY: 50; radiusX: 46; radiusY: 46; startAngle: 0; sweepAngle: 360 }
                }
                RotationAnimation on rotation {
                    running: ring.EndlessMotion.running
                    from: 0; to: 360; duration: 2000
                    loops: Animation.Infinite
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 80
                height: 80
                radius: 40
                color: Colors.themeCard
                SymbolIcon {
                    id: stageSymbol
                    objectName: "stageSymbol"
                    anchors.centerIn: parent
                    name: card.controller.loadingSymbol
                    size: 32
                    color: Colors.accent500
                    // The symbol's pulse: it dims and comes back, again and again.
                    SequentialAnimation on opacity {
                        running: stageSymbol.EndlessMotion.running
                        loops: Animation.Infinite
                        NumberAnimation { to: 0.35; duration: 600; easing.type: Easing.InOutQuad }
                        NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutQuad }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "ZumliTV"
                font.pixelSize: 28
                font.bold: true
                color: Colors.themeTextPrimary
            }
            Text {
                id: message
                objectName: "loadingMessage"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 420
                text: card.viewModel.loadingMessage
                // A new message fades in over the old one's place (0.3 s in all).
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: message; property: "opacity"; to: 0; duration: 150; easing.type: Easing.InOutQuad }
                        PropertyAction {}
                        NumberAnimation { target: message; property: "opacity"; to: 1; duration: 150; easing.type: Easing.InOutQuad }
                    }
                }
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Colors.themeTextMuted
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Item {
                implicitWidth: 280
                implicitHeight: 8
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: Colors.themeElevatedSurface
                }
                Rectangle {
                    id: fill
                    height: 8
                    radius: 4
                    width: 280 * card.progress
                    color: Colors.accent500
                    clip: true
                    Behavior on width { SpringMotion { response: 0.4; dampingFraction: 0.8 } }
                    Rectangle {
                        id: shimmer
                        visible: card.progress > 0 && card.progress < 1
                        width: 60
                        height: 8
                        radius: 4
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.3) }
                            GradientStop { position: 1; color: "transparent" }
                        }
                        NumberAnimation on x {
                            running: shimmer.EndlessMotion.running
                            from: -60; to: 300; duration: 1500
                            loops: Animation.Infinite
                        }
                    }
                }
            }
            Text {
                objectName: "loadingPercent"
                Layout.alignment: Qt.AlignHCenter
                text: card.controller.loadingPercent
                font.pixelSize: 14
                font.weight: Font.DemiBold
                font.family: "monospace"
                color: Colors.accent500
            }
        }

        LoadingCountRow {
            objectName: "loadingCounts"
            Layout.fillWidth: true
            visible: channelCount > 0 || movieCount > 0 || seriesCount > 0
            channelCount: card.viewModel.channelCount
            movieCount: card.viewModel.movieCount
            seriesCount: card.viewModel.seriesCount
        }
    }
}
