import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Layouts
import ZumliTV.Kit

// The content column's header: count and title, search, sort and the
// grid/list switch, aligned on their bottom edges.
RowLayout {
    id: header

    property MovieLibraryController controller

    spacing: 18

    ColumnLayout {
        Layout.alignment: Qt.AlignBottom
        spacing: 5
        Text {
            objectName: "movieCountLabel"
            text: header.controller.countLabel
            font.pixelSize: 10
            font.weight: Font.Bold
            font.family: "monospace"
            font.letterSpacing: 1.5
            color: MovieStyle.textMuted
        }
        Text {
            objectName: "movieContentTitle"
            Layout.fillWidth: true
            text: header.controller.contentTitle
            elide: Text.ElideRight
            font.pixelSize: 28
            font.weight: Font.Black
            color: MovieStyle.textPrimary
        }
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 18 }
    MovieSearchField {
        Layout.alignment: Qt.AlignBottom
        Layout.preferredWidth: 260
        text: header.controller.searchText
        onEdited: (text) => header.controller.searchText = text
    }
    MovieSortMenu {
        Layout.alignment: Qt.AlignBottom
        controller: header.controller
    }
    Rectangle {
        Layout.alignment: Qt.AlignBottom
        implicitWidth: modes.implicitWidth + 6
        implicitHeight: modes.implicitHeight + 6
        radius: 9
        color: MovieStyle.white(0.05)
        border.width: 1
        border.color: MovieStyle.white(0.08)
        Row {
            id: modes
            anchors.centerIn: parent
            spacing: 3
            MovieModeButton {
                objectName: "gridModeButton"
                icon: "square.grid.2x2"
                isSelected: header.controller.viewMode === "grid"
                onClicked: header.controller.viewMode = "grid"
            }
            MovieModeButton {
                objectName: "listModeButton"
                icon: "list.bullet"
                isSelected: header.controller.viewMode === "list"
                onClicked: header.controller.viewMode = "list"
            }
        }
    }
}
