import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Episodes

// The similar series below the episode rows: two columns of posters with
// their names. Not interactive.
ColumnLayout {
    id: section

    required property EpisodePlayerController controller

    spacing: 12

    Item { Layout.preferredHeight: 14 }

    EpisodePanelTitle {
        visible: section.controller.similarSeries.length > 0
        upperCase: false
        text: Texts.similarSeriesCaption
    }
    GridLayout {
        Layout.fillWidth: true
        visible: section.controller.similarSeries.length > 0
        columns: 2
        columnSpacing: 10
        rowSpacing: 14
        Repeater {
            model: section.controller.similarSeries
            EpisodeSimilarCard {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 10
                card: modelData
            }
        }
    }

    Item { Layout.preferredHeight: 34 }
}
