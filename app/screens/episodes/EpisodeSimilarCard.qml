import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Metadata

// A similar series: its poster (a gradient until it loads) and its name.
ColumnLayout {
    id: card

    property var card

    spacing: 7

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: width * 3 / 2
        radius: 6
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: Qt.rgba(1, 0.72, 0.16, 0.55) }
            GradientStop { position: 1; color: Qt.rgba(0.16, 0.28, 0.36, 0.9) }
        }
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
        // Cut round with transparent corners (a clip is square), inside
        // the outline.
        CachedImage {
            objectName: "similarSeriesPoster"
            anchors.fill: parent
            anchors.margins: 1
            cornerRadius: 5
            source: card.card.posterURL
            fillMode: Image.PreserveAspectCrop
            placeholder: Component { Item {} }
        }
    }
    Text {
        Layout.fillWidth: true
        text: card.card.name
        font.pixelSize: 11
        font.bold: true
        color: "white"
        elide: Text.ElideRight
    }
}
