import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// One large statistic of the hero: icon tile, title, the number, and four
// bars; it rises into place after `delay` when it first comes on screen.
Rectangle {
    id: card

    property string icon
    property string title
    property string valueText
    property color accent: Colors.dashboardCyan
    property real delay: 0
    // Each bar starts this much after the one above it (seconds).
    property real barStagger: 0.04
    property bool isPresented: false

    Layout.fillWidth: true
    implicitHeight: 116
    radius: 16
    color: Colors.dashboardGlassFill
    border.width: 1
    border.color: Colors.dashboardCardStroke
    opacity: isPresented ? 1 : 0
    scale: isPresented ? 1 : 0.975
    transform: Translate { y: card.isPresented ? 0 : 12 }
    Behavior on opacity { SpringMotion { response: 0.62; dampingFraction: 0.84 } }
    Behavior on scale { SpringMotion { response: 0.62; dampingFraction: 0.84 } }

    Timer {
        interval: Math.round(card.delay * 1000) + 1
        running: true
        onTriggered: card.isPresented = true
    }

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        opacity: card.isPresented ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.16) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 26
        anchors.rightMargin: 26
        spacing: 20
        Rectangle {
            implicitWidth: 56
            implicitHeight: 56
            radius: 14
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.13)
            border.width: 1
            border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.32)
            SymbolIcon {
                anchors.centerIn: parent
                name: card.icon
                size: 22
                color: card.accent
            }
        }
        ColumnLayout {
            spacing: 6
            Layout.fillWidth: true
            Text {
                text: card.title
                font.pixelSize: 11
                font.bold: true
                font.family: "monospace"
                font.letterSpacing: 1.7
                color: Colors.dashboardTextMuted
            }
            RollingNumber {
                objectName: "statValue"
                Layout.fillWidth: true
                text: card.valueText
                pixelSize: 48
                weight: Font.Black
                color: Colors.dashboardTextPrimary
                minimumScale: 0.65
                response: 0.55
                dampingFraction: 0.82
            }
        }
        Column {
            spacing: 4
            Layout.alignment: Qt.AlignVCenter
            Repeater {
                model: 4
                Rectangle {
                    id: bar
                    required property int index
                    property bool grown: false
                    objectName: "statBar"
                    anchors.right: parent.right
                    height: 3
                    radius: 1.5
                    width: grown ? 18 + 10 * index : 8
                    color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.18 + 0.07 * index)
                    Behavior on width { SpringMotion { response: 0.56; dampingFraction: 0.82 } }
                    // The bars grow one after the other, after the card's own delay.
                    Timer {
                        interval: Motion.staggeredDelay(card.delay, bar.index, card.barStagger) + 1
                        running: true
                        onTriggered: bar.grown = true
                    }
                }
            }
        }
    }
}
