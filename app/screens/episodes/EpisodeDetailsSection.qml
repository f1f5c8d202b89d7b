import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Episodes

// The series' details: the heading, name, meta row (age badge, year,
// rating), counts, description and genre.
ColumnLayout {
    id: details

    required property EpisodePlayerController controller

    spacing: 16

    Item {
        Layout.fillWidth: true
        implicitHeight: heading.implicitHeight + 17
        Text {
            id: heading
            anchors.horizontalCenter: parent.horizontalCenter
            text: Texts.seriesDetails
            font.pixelSize: 14
            font.bold: true
            color: Qt.rgba(1, 1, 1, 0.75)
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            antialiasing: true // smooth like the frame's edge line
            color: Qt.rgba(1, 0.72, 0.16, 0.75)
        }
    }

    Text {
        objectName: "episodeSeriesName"
        Layout.fillWidth: true
        text: details.controller.seriesName
        font.pixelSize: 25
        font.weight: Font.Black
        color: "white"
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }

    Row {
        spacing: 9
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: age.implicitWidth + 14
            height: age.implicitHeight + 8
            radius: 4
            color: Qt.rgba(1, 1, 1, 0.11)
            Text {
                id: age
                anchors.centerIn: parent
                text: "16+"
                font.family: "monospace"
                font.pixelSize: 10
                font.bold: true
                color: Qt.rgba(1, 1, 1, 0.75)
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: details.controller.yearText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.62)
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: details.controller.ratingText !== ""
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "star.fill"
                size: 10
                color: Colors.episodeAccent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: details.controller.ratingText
                font.family: "monospace"
                font.pixelSize: 12
                font.bold: true
                color: Colors.episodeAccent
            }
        }
    }

    Text {
        Layout.fillWidth: true
        visible: text !== ""
        text: details.controller.countsText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, 0.5)
    }

    Text {
        Layout.fillWidth: true
        visible: details.controller.seriesDescription !== undefined && details.controller.seriesDescription !== null
        text: visible ? details.controller.seriesDescription : ""
        font.pixelSize: 13
        lineHeight: 1.3
        color: Qt.rgba(1, 1, 1, 0.72)
        wrapMode: Text.WordWrap
    }

    RowLayout {
        Layout.fillWidth: true
        visible: details.controller.seriesGenre !== undefined && details.controller.seriesGenre !== null
        spacing: 10
        Text {
            Layout.preferredWidth: 82
            Layout.alignment: Qt.AlignTop
            text: Texts.genre
            font.family: "monospace"
            font.pixelSize: 10
            font.bold: true
            font.letterSpacing: 1.1
            font.capitalization: Font.AllUppercase
            color: Qt.rgba(1, 1, 1, 0.38)
        }
        Text {
            Layout.fillWidth: true
            text: parent.visible ? details.controller.seriesGenre : ""
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.92)
            wrapMode: Text.WordWrap
        }
    }
}
