import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.LiveTV

// The selected channel: its player on top and, below, the programme on air
// with those that follow, or a card when the channel has no guide.
Item {
    id: column

    property LiveTVScreenController controller
    readonly property bool tr: LocalizationManager.language === "tr"
    readonly property size playerSize: LiveTVFormat.playerFrame(width)

    Loader {
        anchors.fill: parent
        sourceComponent: column.controller.detailContent === "channel" ? channelView
                       : column.controller.detailContent === "noChannel" ? noChannel : null
    }

    Component {
        id: noChannel
        LiveTVStateView {
            icon: "tv.slash.fill"
            title: Texts.noChannelSelected
            message: Texts.noChannelSelectedHint
        }
    }

    Component {
        id: channelView
        Item {
            LiveTVInlinePlayer {
                id: player
                objectName: "inlinePlayer"
                x: 20
                y: 20
                width: column.playerSize.width
                height: column.playerSize.height
                channel: column.controller.selectedChannel
                programmeTitle: column.controller.currentProgramme.title ?? ""
                onPreviousChannel: column.controller.previousChannel()
                onNextChannel: column.controller.nextChannel()
                onAddToList: column.controller.addToList()
            }
            Flickable {
                anchors.top: player.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                contentHeight: guide.implicitHeight + 22
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Column {
                    id: guide
                    x: 20
                    width: parent.width - 40
                    spacing: 16
                    Row {
                        visible: column.controller.guideSection === "loading"
                        topPadding: 14
                        bottomPadding: 14
                        leftPadding: 16
                        spacing: 10
                        BusyIndicator { running: parent.visible; width: 24; height: 24; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Texts.loadingEpg
                            font.family: "monospace"
                            font.pixelSize: 12
                            font.bold: true
                            color: Colors.liveTVTextMuted
                        }
                    }
                    LiveTVNoEPGCard {
                        width: parent.width
                        visible: column.controller.guideSection === "none" || failed
                        failed: column.controller.guideSection === "failed"
                        channelName: column.controller.selectedChannelName
                    }
                    LiveTVNowCard {
                        objectName: "nowCard"
                        width: parent.width
                        visible: column.controller.guideSection === "now"
                        programme: column.controller.currentProgramme
                    }
                    Text {
                        visible: column.controller.guideSection === "now"
                        text: Texts.upNext
                        font.family: "monospace"
                        font.pixelSize: 10
                        font.bold: true
                        font.letterSpacing: 1.5
                        color: Colors.liveTVTextMuted
                    }
                    Column {
                        visible: column.controller.guideSection === "now"
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: column.controller.upcomingProgrammes
                            LiveTVEPGRow {
                                required property var modelData
                                width: parent.width
                                programme: modelData
                            }
                        }
                    }
                }
            }
        }
    }
}
