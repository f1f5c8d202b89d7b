import QtQuick
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// One row of the information panel: a text value, the rating in amber
// with its star ("7.8/10"), or the two fixed quality badges ("HD", "WEB").
Loader {
    id: row

    required property string label
    required property string value
    required property string kind
    required property int index

    objectName: "infoRow_" + index
    sourceComponent: kind === "rating" ? ratingRow : kind === "quality" ? qualityRow : textRow

    Component {
        id: textRow
        MacDetailMetaRow {
            label: row.label
            value: row.value
        }
    }
    Component {
        id: ratingRow
        MacDetailMetaRow {
            label: row.label
            Row {
                spacing: 4
                SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "star.fill"; size: 12; color: Colors.seriesAccent }
                Text {
                    objectName: "infoRating"
                    text: row.value
                    font.pixelSize: 12
                    font.weight: Font.Black
                    font.family: "monospace"
                    color: Colors.seriesAccent
                }
            }
        }
    }
    Component {
        id: qualityRow
        MacDetailMetaRow {
            label: row.label
            Row {
                spacing: 5
                Repeater {
                    model: [["HD", Colors.seriesAccent, "white"], ["WEB", Qt.rgba(1, 1, 1, 0.08), Qt.rgba(1, 1, 1, 0.82)]]
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "qualityBadge"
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
