import QtQuick
import QtQuick.Controls
import ZumliTV.Playback

// When the stream has failed for good: a dark card with the failure text
// and a retry button, in the middle of the picture unless the calling
// screen moves it (`cardCenterY`). The card hides what is under it and
// takes the pointer: presses and hovers on it reach nothing below. The
// calling screen gives the button its label and its accent.
Item {
    id: root

    // What to show (`shown`, `text`, `retry()`); the shared coordinator's
    // failure unless a test gives another.
    property QtObject model: defaultModel.createObject(root)
    property string retryText: "Retry"
    // The fill of the retry button; transparent keeps the style's accent.
    property color accent: "transparent"
    // Where the card's middle stands, from the top of this item.
    property real cardCenterY: height / 2
    readonly property real cardHeight: card.height
    readonly property bool shown: model !== null && model.shown

    implicitWidth: card.width
    implicitHeight: card.height
    visible: shown

    Component {
        id: defaultModel
        PlaybackFailureModel {}
    }

    Rectangle {
        id: card
        objectName: "playbackFailureCard"
        x: Math.round((root.width - width) / 2)
        y: Math.round(root.cardCenterY - height / 2)
        width: Math.max(column.implicitWidth, 220) + 40
        height: column.implicitHeight + 32
        radius: 14
        color: Qt.rgba(0.04, 0.04, 0.05, 0.94)
        border.color: Qt.rgba(1, 1, 1, 0.14)
        border.width: 1

        // Everything that lands on the card stops here.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            preventStealing: true
        }

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 14

            Text {
                objectName: "playbackFailureText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.shown ? root.model.text : ""
                color: "white"
                font.pixelSize: 14
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            Button {
                id: retryButton
                objectName: "playbackRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.retryText
                highlighted: true
                onClicked: root.model.retry()
                Binding {
                    target: retryButton
                    property: "tint"
                    value: root.accent
                    when: root.accent.a > 0
                }
            }
        }
    }
}
