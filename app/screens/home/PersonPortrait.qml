import QtQuick
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Metadata

// The round portrait of the person page; the initials on a gradient until
// a picture is there.
Item {
    id: portrait

    property real size: 210
    property url source
    property string initials

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        clip: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Colors.personPortraitDeep }
            GradientStop { position: 0.5; color: Colors.personAccent }
            GradientStop { position: 1; color: Colors.personGlowViolet }
        }
        Text {
            anchors.centerIn: parent
            text: portrait.initials
            font.pixelSize: portrait.size * 0.36
            font.weight: Font.Black
            color: "white"
        }
        // Cut round with transparent corners: the page's glow behind the
        // portrait shows around it, as it does around the initials' disc.
        CachedImage {
            id: picture
            objectName: "personPortraitPicture"
            anchors.fill: parent
            cornerRadius: width / 2
            source: portrait.source
            fillMode: Image.PreserveAspectCrop
            placeholder: Component { Item {} }
            visible: ready
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }
}
