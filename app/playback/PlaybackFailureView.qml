import QtQuick
import QtQuick.Controls
import ZumliTV.Playback

// When the stream has failed for good: a dark card in the middle of the
// picture with the failure text and a retry button. The calling screen
// places it and gives the button its label.
Item {
    id: root

    // What to show; the shared coordinator's failure unless a test gives one.
    property PlaybackFailureModel model: defaultModel.createObject(root)
    property string retryText: "Retry"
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
        anchors.centerIn: parent
        width: Math.max(column.implicitWidth, 220) + 40
        height: column.implicitHeight + 32
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.72)
        border.color: Qt.rgba(1, 1, 1, 0.14)
        border.width: 1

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
                objectName: "playbackRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.retryText
                highlighted: true
                onClicked: root.model.retry()
            }
        }
    }
}
