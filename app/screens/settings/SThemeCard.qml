import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import ZumliTV.Kit
import ZumliTV.Settings

// A theme choice: a swatch with a miniature window over its caption, cut to
// one rounded shape. `kind` is "light", "dark" or "auto" (light half
// leading, dark half trailing).
Item {
    id: card

    property string kind: "dark"
    property string label
    property bool isOn: false
    signal clicked()

    readonly property bool lightStyle: kind === "light"
    readonly property real radius: 12
    // The card is 132 wide and its swatch 72 high; the paths below use
    // these numbers.
    readonly property real swatchHeight: 72
    readonly property color startColor: kind === "light" ? "#E9EEF5" : kind === "dark" ? "#1A1A22" : "#D4DAE3"
    readonly property color endColor: kind === "light" ? "#D4DAE3" : kind === "dark" ? "#050508" : "#0A0A0D"

    implicitWidth: 132
    implicitHeight: swatchHeight + caption.implicitHeight

    // The swatch: the card's top with its rounded corners. Light and dark
    // run diagonally from the top-leading corner; auto splits hard in the
    // middle, light leading.
    Shape {
        id: swatch
        objectName: "themeSwatch"
        width: card.width
        height: card.swatchHeight
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: 132
                y2: card.kind === "auto" ? 0 : 72
                GradientStop { position: 0.0; color: card.startColor }
                GradientStop { position: card.kind === "auto" ? 0.5 : 1.0; color: card.kind === "auto" ? "#D4DAE3" : card.endColor }
                GradientStop { position: card.kind === "auto" ? 0.5001 : 1.0; color: card.endColor }
                GradientStop { position: 1.0; color: card.endColor }
            }
            startX: 0; startY: 72
            PathLine { x: 0; y: 12 }
            PathArc { x: 12; y: 0; radiusX: 12; radiusY: 12 }
            PathLine { x: 120; y: 0 }
            PathArc { x: 132; y: 12; radiusX: 12; radiusY: 12 }
            PathLine { x: 132; y: 72 }
            PathLine { x: 0; y: 72 }
        }
    }

    // The miniature window, centred with its padding (10 above and at
    // the sides, 8 below).
    Rectangle {
        objectName: "themeMiniWindow"
        x: 10
        y: (card.swatchHeight - (height + 18)) / 2 + 10
        width: card.width - 20
        height: mini.implicitHeight
        radius: 5
        clip: true
        color: card.lightStyle ? "white" : "#15151A"
        ColumnLayout {
            id: mini
            width: parent.width
            spacing: 0
            Rectangle {
                Layout.fillWidth: true
                height: 4
                color: card.lightStyle ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(1, 1, 1, 0.08)
            }
            RowLayout {
                Layout.margins: 5
                spacing: 3
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        width: 12
                        height: 18
                        radius: 2
                        color: index === 0 ? Colors.settingsAccent
                                           : card.lightStyle ? Qt.rgba(0, 0, 0, 0.06) : Qt.rgba(1, 1, 1, 0.06)
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    // The caption: the card's bottom with its rounded corners.
    Shape {
        id: caption
        objectName: "themeCaption"
        y: card.swatchHeight
        width: card.width
        height: implicitHeight
        implicitHeight: captionRow.implicitHeight + 16
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: -1
            fillColor: card.isOn ? Qt.rgba(Colors.settingsAccent.r, Colors.settingsAccent.g, Colors.settingsAccent.b, 0.12)
                                 : Qt.rgba(1, 1, 1, 0.02)
            startX: 0; startY: 0
            PathLine { x: caption.width; y: 0 }
            PathLine { x: caption.width; y: caption.height - card.radius }
            PathArc { x: caption.width - card.radius; y: caption.height; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: card.radius; y: caption.height }
            PathArc { x: 0; y: caption.height - card.radius; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: 0; y: 0 }
        }
        RowLayout {
            id: captionRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            Text {
                text: card.label
                color: "white"
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            SymbolIcon {
                visible: card.isOn
                name: "checkmark"
                size: 11
                font.bold: true
                color: Colors.settingsAccent
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.color: card.isOn ? Colors.settingsAccent : Qt.rgba(1, 1, 1, 0.08)
        border.width: card.isOn ? 1.5 : 1
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
