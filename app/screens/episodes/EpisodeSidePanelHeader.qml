import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Episodes

// The upper part of the side panel: the series' details, its cast, and the
// episodes title with the season chips. Each block is made in the frames
// after the panel appears, one piece at a time.
ColumnLayout {
    id: blocks

    required property EpisodePlayerController controller
    required property color ground
    required property real sideMargin
    readonly property bool complete: details.status === Loader.Ready && cast.status === Loader.Ready
                                     && episodes.status === Loader.Ready

    spacing: 22

    Item { Layout.preferredHeight: 0 }

    Loader {
        id: details
        Layout.fillWidth: true
        asynchronous: true
        sourceComponent: EpisodeDetailsSection { controller: blocks.controller }
    }

    Loader {
        id: cast
        Layout.fillWidth: true
        visible: blocks.controller.castEntries.length > 0
        asynchronous: true
        sourceComponent: ColumnLayout {
            spacing: 12
            EpisodePanelTitle { text: Texts.cast }
            Repeater {
                model: blocks.controller.castEntries
                EpisodeCastRow {
                    required property var modelData
                    Layout.fillWidth: true
                    entry: modelData
                }
            }
        }
    }

    Loader {
        id: episodes
        Layout.fillWidth: true
        Layout.bottomMargin: 6
        asynchronous: true
        sourceComponent: ColumnLayout {
            spacing: 14
            EpisodePanelTitle { text: Texts.episodes }
            // Only the chips in view are made; a new choice re-marks them.
            // On an opaque ground the chips are not clipped: strips of the
            // ground over the side margins cut them at the row's ends.
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 30

                ListView {
                    id: chipRow
                    objectName: "episodeSeasonChips"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    spacing: 6
                    boundsBehavior: Flickable.StopAtBounds
                    clip: !EpisodeChipOverflow.stripsHide(blocks.ground)
                    model: blocks.controller.seasonChips
                    delegate: EpisodeSeasonChip {
                        visible: chipRow.clip
                                 || EpisodeChipOverflow.drawn(x, width, chipRow.contentX, chipRow.width, blocks.sideMargin)
                        onClicked: blocks.controller.selectSeason(seasonNumber)
                    }
                }
                Repeater {
                    model: chipRow.clip ? 0 : 2
                    Rectangle {
                        required property int index
                        x: index === 0 ? -width : chipRow.width
                        width: blocks.sideMargin
                        height: chipRow.height
                        color: blocks.ground
                    }
                }
            }
        }
    }
}
