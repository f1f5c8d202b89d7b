import QtQuick
import QtQuick.Controls
import ZumliTV.Playback

// While the playback coordinator falls back from one engine to the next: a
// dark capsule with a small spinner and the coordinator's fallback text.
// It slides in from the top edge with a fade and leaves the same way. The
// calling screen places it and gives it the width it may take.
Item {
    id: root

    // What to show; the shared coordinator's toast unless a test gives one.
    property StatusToastModel model: defaultModel.createObject(root)
    readonly property bool shown: model !== null && model.shown
    // The text on screen; kept while the toast leaves.
    property string text: ""

    implicitWidth: capsule.implicitWidth
    implicitHeight: capsule.implicitHeight
    visible: capsule.opacity > 0
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Component {
        id: defaultModel
        StatusToastModel {}
    }

    function refreshText() {
        if (root.model && root.model.shown)
            root.text = root.model.text
    }
    onShownChanged: refreshText()
    Connections {
        target: root.model
        function onChanged() { root.refreshText() }
    }
    Component.onCompleted: refreshText()

    TextMetrics {
        id: fullWidth
        font: label.font
        text: root.text
    }

    // A soft shadow below the capsule (black, 0.35, 6 points down).
    Repeater {
        model: 3
        Rectangle {
            required property int index
            x: capsule.x - (index + 1) * 2
            y: capsule.y + 6 - (index + 1) * 2
            width: capsule.width + (index + 1) * 4
            height: capsule.height + (index + 1) * 4
            radius: height / 2
            color: "black"
            opacity: capsule.opacity * 0.35 / (index + 2)
        }
    }

    Rectangle {
        id: capsule
        readonly property real maximumWidth: root.width > 0 ? root.width : implicitWidth
        implicitWidth: row.spacing + spinner.width + fullWidth.advanceWidth + 24 + 1
        implicitHeight: Math.max(spinner.height, label.implicitHeight) + 16
        width: Math.min(implicitWidth, maximumWidth)
        height: implicitHeight
        x: (root.width - width) / 2
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.62)
        border.color: Qt.rgba(1, 1, 1, 0.14)
        border.width: 1

        opacity: root.shown ? 1 : 0
        y: root.shown ? 0 : -height - 12
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        Row {
            id: row
            spacing: 9
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 8
            anchors.bottomMargin: 8

            BusyIndicator {
                id: spinner
                running: root.shown
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                tint: "white"
            }
            Text {
                id: label
                objectName: "toastText"
                width: row.width - spinner.width - row.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: "white"
                font.pixelSize: 12
                font.bold: true
                // One line: shrink to three quarters of the size, then cut.
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                elide: Text.ElideRight
            }
        }
    }
}
