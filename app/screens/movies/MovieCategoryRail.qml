import QtQuick
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Movies
import ZumliTV.Details

// The genre rail: the number of rows and the heading, then "All" and one
// row per genre, built as they scroll into view.
Rectangle {
    id: rail

    property MovieLibraryController controller

    width: 300
    color: MovieStyle.black(0.22)

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: MovieStyle.white(0.06)
    }
    Column {
        id: heading
        x: 18
        y: 22
        width: parent.width - 36
        spacing: 5
        Text {
            objectName: "railCount"
            text: rail.controller.railCountLabel
            font.pixelSize: 10
            font.weight: Font.Bold
            font.family: "monospace"
            font.letterSpacing: 1.5
            color: MovieStyle.textMuted
        }
        Text {
            text: Texts.genres
            font.pixelSize: 22
            font.weight: Font.Black
            color: MovieStyle.textPrimary
        }
    }
    ListView {
        objectName: "railList"
        anchors.top: heading.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        width: parent.width - 1
        clip: true
        spacing: 1
        bottomMargin: 18
        boundsBehavior: Flickable.StopAtBounds
        model: rail.controller.rail
        delegate: MovieCategoryStripRow {
            onChosen: (categoryId) => rail.controller.selectedCategory = categoryId
        }
    }
}
