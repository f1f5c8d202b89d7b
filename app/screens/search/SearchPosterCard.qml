import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A film or series found: its poster, title and year.
AbstractButton {
    id: card

    required property int index
    required property string name
    required property string image
    required property string year

    implicitHeight: poster.height + 8 + title.implicitHeight + 2 + meta.implicitHeight
    hoverEnabled: true
    scale: hovered ? 1.03 : 1
    Behavior on scale { SpringMotion { response: 0.3; dampingFraction: 0.8 } }

    contentItem: Item {
        Rectangle {
            id: poster
            width: card.width
            height: Math.round(card.width * 1.5)
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.06)
            clip: true
            CachedImage {
                anchors.fill: parent
                source: card.image
                fillMode: Image.PreserveAspectCrop
                placeholder: Component {
                    Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "film"
                            size: 30
                            color: Qt.rgba(1, 1, 1, 0.25)
                        }
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "transparent"
                border.width: 1
                border.color: card.hovered ? Qt.rgba(Colors.searchAccent.r, Colors.searchAccent.g,
                                                     Colors.searchAccent.b, 0.6)
                                           : Qt.rgba(1, 1, 1, 0.08)
            }
        }
        Text {
            id: title
            anchors.top: poster.bottom
            anchors.topMargin: 8
            width: card.width
            text: card.name
            color: "white"
            font.pixelSize: 13
            font.bold: true
            elide: Text.ElideRight
        }
        Text {
            id: meta
            anchors.top: title.bottom
            anchors.topMargin: 2
            width: card.width
            text: card.year
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 11
            elide: Text.ElideRight
        }
    }
    background: null
}
