import QtQuick
import ZumliTV.Kit

// A channel's logo tile; the initials stand in while there is no logo.
Item {
    id: tile

    property string logo
    property string initials

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.055)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 4
        visible: !logoImage.ready
        text: tile.initials
        color: Colors.liveTVTextPrimary
        font.pixelSize: 11
        font.weight: Font.Black
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        maximumLineCount: 1
    }
    CachedImage {
        id: logoImage
        anchors.fill: parent
        anchors.margins: 4
        visible: tile.logo !== ""
        source: tile.logo
        fillMode: Image.PreserveAspectFit
        placeholder: null // the initials show underneath
    }
}
