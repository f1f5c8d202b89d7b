import QtQuick
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Startup

// The first-run welcome: logo, welcome, features, disclaimer and the
// continue button over a full-window picture, with a TR | EN switch in the
// top-trailing corner that changes every text at once.
Item {
    id: screen
    objectName: "onboardingView"

    property bool hasAppeared: false
    property bool logoPulse: false
    readonly property color accent: Colors.accent500
    property real glowAlpha: 0.12
    property real logoScale: 1.0

    // The pulse: 2.2 s each way while the screen is looked at.
    SequentialAnimation {
        running: screen.logoPulse && screen.EndlessMotion.running
        loops: Animation.Infinite
        ParallelAnimation {
            NumberAnimation { target: screen; property: "glowAlpha"; to: 0.32; duration: 2200; easing.type: Easing.InOutQuad }
            NumberAnimation { target: screen; property: "logoScale"; to: 1.05; duration: 2200; easing.type: Easing.InOutQuad }
        }
        ParallelAnimation {
            NumberAnimation { target: screen; property: "glowAlpha"; to: 0.12; duration: 2200; easing.type: Easing.InOutQuad }
            NumberAnimation { target: screen; property: "logoScale"; to: 1.0; duration: 2200; easing.type: Easing.InOutQuad }
        }
    }

    implicitWidth: 960
    implicitHeight: 620

    OnboardingController { id: onboarding }

    Image {
        anchors.fill: parent
        source: "OnboardingWelcome.svg"
        sourceSize: Qt.size(1920, 1200)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.82) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.55) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.2) }
        }
    }

    Column {
        id: column
        x: 60
        width: Math.min(620, screen.width) - 60
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Entrance {
            shown: screen.hasAppeared
            delay: 50
            height: 110 + 18
            width: 180

            Item {
                width: 180
                height: 110

                // The glow: the accent disc, softened at its edge.
                Shape {
                    width: 260
                    height: 260
                    anchors.centerIn: parent
                    ShapePath {
                        strokeWidth: -1
                        fillGradient: RadialGradient {
                            centerX: 130; centerY: 130; centerRadius: 130
                            focalX: 130; focalY: 130
                            GradientStop { position: 0.0; color: Qt.rgba(screen.accent.r, screen.accent.g, screen.accent.b, screen.glowAlpha) }
                            GradientStop { position: 0.55; color: Qt.rgba(screen.accent.r, screen.accent.g, screen.accent.b, screen.glowAlpha * 0.75) }
                            GradientStop { position: 1.0; color: "transparent" }
                        }
                        PathAngleArc { centerX: 130; centerY: 130; radiusX: 130; radiusY: 130; sweepAngle: 360 }
                    }
                }
                ZumliLogo {
                    width: 110
                    height: 110
                    anchors.centerIn: parent
                    scale: screen.logoScale
                }
            }
        }

        Entrance {
            shown: screen.hasAppeared
            delay: 180
            width: column.width
            height: titleColumn.implicitHeight

            Column {
                id: titleColumn
                spacing: 2
                Text {
                    text: Texts.onboardingWelcomeHeader
                    color: "white"
                    font.pixelSize: 32
                    font.weight: Font.Bold
                }
                Text {
                    text: Texts.onboardingBrandName
                    color: screen.accent
                    font.pixelSize: 42
                    font.weight: Font.ExtraBold
                }
            }
        }

        Entrance {
            shown: screen.hasAppeared
            delay: 300
            width: column.width
            height: description.implicitHeight + 14

            Text {
                id: description
                y: 14
                width: Math.min(480, column.width)
                text: Texts.onboardingWelcomeDesc
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 15
                lineHeightMode: Text.FixedHeight
                lineHeight: 19 + 4
                wrapMode: Text.WordWrap
            }
        }

        Entrance {
            shown: screen.hasAppeared
            delay: 420
            width: column.width
            height: features.implicitHeight + 30

            Row {
                id: features
                y: 30
                spacing: 24
                OnboardingFeatureItem {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "tv"; title: Texts.onboardingFeatureLiveTitle; subtitle: Texts.onboardingFeatureLiveSub
                    accent: screen.accent
                }
                Rectangle { width: 1; height: 52; color: Qt.rgba(1, 1, 1, 0.18); anchors.verticalCenter: parent.verticalCenter }
                OnboardingFeatureItem {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "film"; title: Texts.onboardingFeatureVodTitle; subtitle: Texts.onboardingFeatureVodSub
                    accent: screen.accent
                }
                Rectangle { width: 1; height: 52; color: Qt.rgba(1, 1, 1, 0.18); anchors.verticalCenter: parent.verticalCenter }
                OnboardingFeatureItem {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "4k.tv"; title: Texts.onboardingFeatureQualityTitle; subtitle: Texts.onboardingFeatureQualitySub
                    accent: screen.accent
                }
            }
        }

        Entrance {
            shown: screen.hasAppeared
            delay: 540
            width: column.width
            height: disclaimer.implicitHeight + 22

            Text {
                id: disclaimer
                y: 22
                width: Math.min(480, column.width)
                text: Texts.disclaimerText
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 11
                lineHeightMode: Text.FixedHeight
                lineHeight: 14 + 2
                wrapMode: Text.WordWrap
            }
        }

        Entrance {
            shown: screen.hasAppeared
            delay: 660
            width: column.width
            height: continueButton.height + 24

            Rectangle {
                id: continueButton
                objectName: "onboardingContinueButton"
                y: 24
                width: continueLabel.implicitWidth + 56
                height: continueLabel.implicitHeight + 28
                radius: 12
                color: screen.accent

                Row {
                    id: continueLabel
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        objectName: "onboardingContinueLabel"
                        text: Texts.onboardingGetStartedButton
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    SymbolIcon {
                        name: "chevron.right"
                        size: 12
                        color: "white"
                        font.weight: Font.Bold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                TapHandler { onTapped: onboarding.complete() }
            }
        }
    }

    Row {
        anchors { top: parent.top; right: parent.right; topMargin: 16; rightMargin: 16 }
        leftPadding: 4
        rightPadding: 4
        spacing: 2

        LanguageChip {
            objectName: "onboardingLanguageTR"
            label: "TR"
            selected: onboarding.language === "tr"
            onClicked: onboarding.selectLanguage("tr")
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "|"
            color: Qt.rgba(1, 1, 1, 0.25)
            font.pixelSize: 12
            font.weight: Font.Medium
        }
        LanguageChip {
            objectName: "onboardingLanguageEN"
            label: "EN"
            selected: onboarding.language === "en"
            onClicked: onboarding.selectLanguage("en")
        }
    }

    Component.onCompleted: {
        onboarding.appeared()
        hasAppeared = true
        logoPulse = true
    }
}
