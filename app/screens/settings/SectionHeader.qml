import QtQuick
import QtQuick.Layouts
import ZumliTV.Settings
import ZumliTV.Kit

// The page header: a caption over the selected section's title.
ColumnLayout {
    property bool turkish
    property string title

    spacing: 7
    Text {
        text: Texts.settingsCaption
        color: Qt.rgba(1, 1, 1, 0.4)
        font.pixelSize: 10
        font.bold: true
        font.family: "monospace"
        font.letterSpacing: 1.5
    }
    Text {
        Layout.fillWidth: true
        text: parent.title
        color: "white"
        font.pixelSize: 38
        font.weight: Font.Black
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 27
        elide: Text.ElideRight
    }
}
