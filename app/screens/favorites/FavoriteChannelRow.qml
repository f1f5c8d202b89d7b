import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// A favourite channel: logo (or its initials), name and category, the
// remove button and the play badge. A click anywhere else opens it.
AbstractButton {
    id: row
    objectName: "favoriteChannelRow"

    // The row's texts as FavoriteRowsModel.at gives them.
    property var entry: ({})
    readonly property string name: entry.name ?? ""
    readonly property string image: entry.image ?? ""
    readonly property string initials: entry.initials ?? ""
    readonly property string categoryLine: entry.categoryLine ?? ""

    signal remove()

    implicitHeight: 58

    background: Rectangle {
        radius: 12
        color: Colors.favoritesCardFill
        border.width: 1
        border.color: Colors.favoritesHairline
    }
    contentItem: Item {
        Rectangle {
            id: logo
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 34
            radius: 7
            color: Qt.rgba(1, 1, 1, 0.055)
            border.width: 1
            border.color: Colors.favoritesHairline
            clip: true
            CachedImage {
                anchors.fill: parent
                source: row.image
                fillMode: Image.PreserveAspectFit
                placeholder: Component {
                    Text {
                        text: row.initials
                        color: Colors.favoritesTextPrimary
                        font.pixelSize: 10
                        font.weight: Font.Black
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
        Column {
            anchors.left: logo.right
            anchors.leftMargin: 12
            anchors.right: removeButton.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Row {
                width: parent.width
                spacing: 6
                Text {
                    width: Math.min(implicitWidth, parent.width - 16)
                    text: row.name
                    color: Colors.favoritesTextPrimary
                    font.pixelSize: 13
                    font.bold: true
                    elide: Text.ElideRight
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "heart.fill"
                    size: 10
                    color: Colors.favoritesAccent
                }
            }
            Text {
                width: parent.width
                text: row.categoryLine
                color: Colors.favoritesTextSecondary
                font.pixelSize: 11
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
        AbstractButton {
            id: removeButton
            objectName: "favoriteChannelRemove"
            anchors.right: playBadge.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            onClicked: row.remove()
            background: Rectangle { radius: 15; color: Qt.rgba(1, 1, 1, 0.055) }
            contentItem: SymbolIcon { name: "xmark"; size: 11; color: Colors.favoritesTextSecondary }
        }
        Rectangle {
            id: playBadge
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: Colors.favoritesAccent
            SymbolIcon { anchors.centerIn: parent; name: "play.fill"; size: 12; color: "white" }
        }
    }
}
