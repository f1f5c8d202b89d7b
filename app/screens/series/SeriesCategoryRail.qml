import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The category rail: caption and title, then the all-series row and one
// row per category, each with its count.
Rectangle {
    id: rail

    required property SeriesLibraryController controller

    color: Qt.rgba(0, 0, 0, 0.22)

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.06)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 22
            Layout.bottomMargin: 14
            spacing: 5
            Text {
                text: rail.controller.railCaption
                font.pixelSize: 10
                font.bold: true
                font.family: "monospace"
                font.letterSpacing: 1.5
                color: DetailStyle.textMuted
            }
            Text {
                text: Texts.categories
                font.pixelSize: 22
                font.weight: Font.Black
                color: DetailStyle.textPrimary
            }
        }

        ListView {
            objectName: "seriesRailList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 1
            bottomMargin: 18
            boundsBehavior: Flickable.StopAtBounds
            model: rail.controller.rail
            delegate: SeriesCategoryStripRow {
                width: ListView.view.width
                onClicked: isAll ? rail.controller.selectAllSeries() : rail.controller.selectCategory(categoryId)
            }
        }
    }
}
