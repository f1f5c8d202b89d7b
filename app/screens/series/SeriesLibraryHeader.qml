import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// Above the series: the featured hero, then the caption and title beside
// the search field, the sort menu and the grid / list switch.
ColumnLayout {
    id: header

    required property SeriesLibraryController controller

    spacing: 24

    SeriesHeroView {
        Layout.fillWidth: true
        visible: header.controller.hasFeatured
        controller: header.controller
        featured: header.controller.featured
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 24
        spacing: 18

        ColumnLayout {
            Layout.alignment: Qt.AlignBottom
            spacing: 5
            Text {
                objectName: "seriesTotalCaption"
                text: header.controller.totalCaption
                font.pixelSize: 10
                font.bold: true
                font.family: "monospace"
                font.letterSpacing: 1.5
                color: DetailStyle.textMuted
            }
            Text {
                objectName: "seriesTitle"
                Layout.maximumWidth: header.width - 620
                text: header.controller.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 28
                font.weight: Font.Black
                color: DetailStyle.textPrimary
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 18 }
        SeriesSearchField {
            Layout.alignment: Qt.AlignBottom
            Layout.preferredWidth: 260
            text: header.controller.searchText
            onEdited: text => header.controller.searchText = text
        }
        SeriesSortMenu {
            Layout.alignment: Qt.AlignBottom
            controller: header.controller
        }
        Rectangle {
            Layout.alignment: Qt.AlignBottom
            implicitWidth: modes.implicitWidth + 6
            implicitHeight: modes.implicitHeight + 6
            radius: 9
            color: Qt.rgba(1, 1, 1, 0.05)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.08)
            Row {
                id: modes
                anchors.centerIn: parent
                spacing: 3
                SeriesModeButton {
                    icon: "square.grid.2x2"
                    isSelected: header.controller.viewMode === "grid"
                    onClicked: header.controller.viewMode = "grid"
                }
                SeriesModeButton {
                    icon: "list.bullet"
                    isSelected: header.controller.viewMode === "list"
                    onClicked: header.controller.viewMode = "list"
                }
            }
        }
    }
}
