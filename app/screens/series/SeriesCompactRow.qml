import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// One line of the list mode: small poster, name and summary, rating, a
// director / cast / season text and a play mark. A click opens it.
MouseArea {
    id: row

    required property SeriesLibraryController controller
    required property int index
    required property string name
    required property string poster
    required property string rating
    required property string metaLine
    required property string detail

    objectName: "seriesRow_" + index
    implicitHeight: 66 + 22
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    onClicked: controller.openSeries(index)
    Component.onCompleted: controller.seriesShown(index)

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, row.containsMouse ? 0.055 : 0.03)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.06)
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16

        // The poster and its placeholder are rounded by themselves: the
        // row shows at the corners.
        SeriesArtworkImage {
            objectName: "seriesRowArtwork"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 66
            cornerRadius: 5
            source: row.poster
            placeholder: Component {
                Rectangle {
                    radius: 5
                    color: Qt.rgba(1, 1, 1, 0.055)
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "play.tv.fill"; size: 17; font.bold: true
                        color: SeriesText.alpha(Colors.seriesAccent, 0.45)
                    }
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5
            Text {
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: DetailStyle.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: row.metaLine
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                font.weight: Font.Medium
                color: DetailStyle.textMuted
            }
        }
        Row {
            visible: row.rating.length > 0
            spacing: 4
            SymbolIcon { name: "star.fill"; size: 12; font.bold: true; color: Colors.seriesAccent }
            Text {
                text: row.rating
                font.pixelSize: 12; font.bold: true; font.family: "monospace"
                color: Colors.seriesAccent
            }
        }
        Text {
            Layout.preferredWidth: 180
            text: row.detail
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            font.weight: Font.Medium
            font.family: "monospace"
            color: DetailStyle.textMuted
        }
        SymbolIcon {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            name: "play.fill"; size: 13; font.bold: true
            color: DetailStyle.textMuted
        }
    }
}
