import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A channel found: its logo on a panel and its name.
AbstractButton {
    id: card

    required property int index
    required property string name
    required property string image

    implicitHeight: 140 + 44
    hoverEnabled: true

    background: Rectangle {
        radius: 14
        color: Qt.rgba(1, 1, 1, card.hovered ? 0.08 : 0.05)
        border.width: 1
        border.color: card.hovered ? Qt.rgba(Colors.searchAccent.r, Colors.searchAccent.g, Colors.searchAccent.b, 0.6)
                                   : Qt.rgba(1, 1, 1, 0.08)
    }
    contentItem: Item {
        CachedImage {
            id: logo
            anchors.top: parent.top
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 40
            height: 100
            source: card.image
            fillMode: Image.PreserveAspectFit
            placeholder: Component {
                Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "tv"
                        size: 34
                        color: Qt.rgba(1, 1, 1, 0.3)
                    }
                }
            }
        }
        Text {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 28
            horizontalAlignment: Text.AlignHCenter
            text: card.name
            color: "white"
            font.pixelSize: 13
            font.bold: true
            elide: Text.ElideRight
        }
    }
}
