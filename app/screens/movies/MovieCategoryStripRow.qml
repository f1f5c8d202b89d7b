import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Layouts
import ZumliTV.Kit

// One genre of the rail: symbol, folder mark, name in capitals and count.
MouseArea {
    id: row

    required property int index
    required property string categoryId
    required property string title
    required property string icon
    required property string countText
    required property bool selected
    signal chosen(string categoryId)

    readonly property bool isHovered: containsMouse

    objectName: "railRow_" + index
    width: ListView.view ? ListView.view.width : 300
    height: layout.implicitHeight + 22
    hoverEnabled: true
    cursorShape: Qt.PointingHandCursor
    onClicked: chosen(categoryId)

    Rectangle {
        anchors.fill: parent
        visible: row.selected
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: MovieStyle.accentAt(0.18) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    HoverFade { id: fade; hovered: row.isHovered }
    Rectangle {
        objectName: "railRowHoverFill"
        anchors.fill: parent
        visible: !row.selected
        color: MovieStyle.white(0.035)
        opacity: fade.level
    }
    Rectangle {
        width: 2
        height: parent.height
        color: row.selected ? MovieStyle.accent : "transparent"
    }
    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 18
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 11

        SymbolIcon {
            Layout.preferredWidth: 18
            name: row.icon
            size: 14
            color: row.selected ? MovieStyle.accent
                                : MovieStyle.mutedAt(0.75)
        }
        SymbolIcon {
            name: "folder"
            size: 12
            color: row.selected ? MovieStyle.accent
                                : MovieStyle.mutedAt(0.55)
        }
        Text {
            Layout.fillWidth: true
            text: row.title.toUpperCase()
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: row.selected ? Font.Bold : Font.DemiBold
            font.letterSpacing: 0.5
            color: row.selected ? MovieStyle.textPrimary : fade.mix(MovieStyle.textMuted, MovieStyle.textPrimary)
        }
        Text {
            Layout.leftMargin: 8
            text: row.countText
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.family: "monospace"
            color: row.selected ? MovieStyle.accent
                                : MovieStyle.mutedAt(0.78)
        }
    }
}
