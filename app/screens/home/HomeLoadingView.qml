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
                    objectName: "stageSymbol"
                    anchors.centerIn: parent
                    name: card.controller.loadingSymbol
                    size: 32
                    color: Colors.accent500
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
                objectName: "loadingMessage"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 420
                text: card.viewModel.loadingMessage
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
                        NumberAnimation on x { from: -60; to: 300; duration: 1500; loops: Animation.Infinite }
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

        Row {
            Layout.alignment: Qt.AlignHCenter
            visible: card.viewModel.channelCount > 0 || card.viewModel.movieCount > 0 || card.viewModel.seriesCount > 0
            spacing: 24
            LoadingStatItem { visible: card.viewModel.channelCount > 0; icon: "tv"; count: card.viewModel.channelCount; label: Texts.channels }
            LoadingStatItem { visible: card.viewModel.movieCount > 0; icon: "film"; count: card.viewModel.movieCount; label: Texts.movies }
            LoadingStatItem { visible: card.viewModel.seriesCount > 0; icon: "play.rectangle.on.rectangle"; count: card.viewModel.seriesCount; label: Texts.series }
        }
    }
}
