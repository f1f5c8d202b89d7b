import QtQuick
import ZumliTV.Movies
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Details

// The panel left of the main column: rating, year, runtime, director,
// release date and quality, each row only when it has a value.
Rectangle {
    id: panel

    property MovieDetailController controller
    readonly property bool turkish: LocalizationManager.language === "tr"

    implicitHeight: rows.implicitHeight + 40
    radius: 14
    color: MovieStyle.white(0.032)
    border.width: 1
    border.color: MovieStyle.white(0.065)

    Column {
        id: rows
        x: 20
        y: 20
        width: panel.width - 40

        MacDetailMetaRow {
            width: parent.width
            visible: panel.controller.ratingText !== ""
            label: Texts.rating
            Row {
                spacing: 4
                SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "star.fill"; size: 12; color: MovieStyle.accent }
                Text {
                    objectName: "panelRating"
                    text: panel.controller.ratingText + "/10"
                    font.pixelSize: 12
                    font.weight: Font.Black
                    font.family: "monospace"
                    color: MovieStyle.accent
                }
            }
        }
        MacDetailMetaRow {
            width: parent.width
            visible: value !== ""
            label: Texts.yearLabel
            value: panel.controller.year
        }
        MacDetailMetaRow {
            width: parent.width
            visible: value !== ""
            label: Texts.runtime
            value: panel.controller.runtime
        }
        MacDetailMetaRow {
            width: parent.width
            visible: value !== ""
            label: Texts.director
            value: panel.controller.director
        }
        MacDetailMetaRow {
            width: parent.width
            visible: value !== ""
            label: Texts.releaseDate
            value: panel.controller.releaseDate
        }
        MacDetailMetaRow {
            width: parent.width
            label: Texts.quality
            Row {
                spacing: 5
                Repeater {
                    model: [["HD", MovieStyle.accent, "white"], ["HDR", MovieStyle.white(0.08), MovieStyle.white(0.82)]]
                    delegate: Rectangle {
                        required property var modelData
                        width: badge.implicitWidth + 12
                        height: 18
                        radius: 4
                        color: modelData[1]
                        Text {
                            id: badge
                            anchors.centerIn: parent
                            text: modelData[0]
                            font.pixelSize: 9
                            font.weight: Font.Black
                            font.family: "monospace"
                            color: modelData[2]
                        }
                    }
                }
            }
        }
    }
}
