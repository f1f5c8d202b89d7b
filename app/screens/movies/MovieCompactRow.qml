import QtQuick
import ZumliTV.Movies
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details

// One film of the list: a small poster, title and summary, rating,
// director and a play glyph, in a row that lights up under the pointer.
MouseArea {
    id: row

    required property int index
    required property string name
    required property string metaLine
    required property string poster
    required property string ratingText
    required property string directorText
    signal open(int index)
    signal shown(int index)

    objectName: "compactRow_" + index
    width: ListView.view ? ListView.view.width : 600
    height: layout.implicitHeight + 22
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    onClicked: open(index)
    Component.onCompleted: shown(index)

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: MovieStyle.white(row.containsMouse ? 0.055 : 0.03)
        border.width: 1
        border.color: MovieStyle.white(0.06)
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        // The poster and its placeholder are rounded by themselves: the
        // row shows at the corners.
        Item {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 66
            Rectangle {
                anchors.fill: parent
                radius: 5
                visible: !image.ready
                color: MovieStyle.white(0.055)
                SymbolIcon {
                    anchors.centerIn: parent
                    name: "film.fill"
                    size: 17
                    color: MovieStyle.accentAt(0.45)
                }
            }
            CachedImage {
                id: image
                objectName: "rowPoster"
                anchors.fill: parent
                source: row.poster
                fillMode: Image.PreserveAspectCrop
                cornerRadius: 5
                placeholder: null
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5
            Text {
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: MovieStyle.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: row.metaLine
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
                color: MovieStyle.textMuted
            }
        }
        Row {
            Layout.leftMargin: 12
            visible: row.ratingText !== ""
            spacing: 4
            SymbolIcon { name: "star.fill"; size: 12; color: MovieStyle.accent }
            Text {
                text: row.ratingText
                font.pixelSize: 12
                font.weight: Font.Bold
                font.family: "monospace"
                color: MovieStyle.accent
            }
        }
        Text {
            Layout.preferredWidth: 160
            horizontalAlignment: Text.AlignRight
            text: row.directorText
            elide: Text.ElideRight
            font.pixelSize: 11
            font.weight: Font.Medium
            font.family: "monospace"
            color: MovieStyle.textMuted
        }
        SymbolIcon {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            name: "play.fill"
            size: 13
            color: MovieStyle.textMuted
        }
    }
}
