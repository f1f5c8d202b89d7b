import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Episodes

// The upper part of the side panel: the series' details, its cast, and the
// episodes title with the season chips.
ColumnLayout {
    id: header

    required property EpisodePlayerController controller

    spacing: 22

    Item { Layout.preferredHeight: 0 }

    EpisodeDetailsSection {
        Layout.fillWidth: true
        controller: header.controller
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: header.controller.castEntries.length > 0
        spacing: 12
        EpisodePanelTitle { text: Texts.cast }
        Repeater {
            model: header.controller.castEntries
            EpisodeCastRow {
                required property var modelData
                Layout.fillWidth: true
                entry: modelData
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 6
        spacing: 14
        EpisodePanelTitle { text: Texts.episodes }
        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            contentWidth: chips.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: chips
                spacing: 6
                Repeater {
                    model: header.controller.seasonChips
                    EpisodeSeasonChip {
                        required property var modelData
                        label: modelData.label
                        selected: modelData.selected
                        onClicked: header.controller.selectSeason(modelData.seasonNumber)
                    }
                }
            }
        }
    }
}
