import QtQuick
import ZumliTV.Kit

// One row of the category rail: icon, folder glyph, name and count.
Item {
    id: row

    property string icon
    // Shown as given (already in upper case).
    property string title
    property string countText
    property bool isSelected
    readonly property bool isHovered: hover.hovered
    readonly property color accent: Colors.accent500

    signal clicked()

    implicitHeight: content.implicitHeight + 22

    HoverFade { id: fade; hovered: row.isHovered }
    Rectangle {
        anchors.fill: parent
        visible: row.isSelected
        gradient: selectedFill
    }
    Rectangle {
        objectName: "railRowHoverFill"
        anchors.fill: parent
        visible: !row.isSelected
        opacity: fade.level
        color: Qt.rgba(1, 1, 1, 0.035)
    }
    Gradient {
        id: selectedFill
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.18) }
        GradientStop { position: 1; color: "transparent" }
    }
    Rectangle {
        width: 2
        height: parent.height
        color: row.isSelected ? row.accent : "transparent"
    }
    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 18
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 11

        SymbolIcon {
            width: 18
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            size: 14
            color: row.isSelected ? row.accent : Qt.rgba(Colors.liveTVTextMuted.r, Colors.liveTVTextMuted.g, Colors.liveTVTextMuted.b, 0.75)
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "folder"
            size: 12
            color: row.isSelected ? row.accent : Qt.rgba(Colors.liveTVTextMuted.r, Colors.liveTVTextMuted.g, Colors.liveTVTextMuted.b, 0.55)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 18 - 14 - 3 * content.spacing - countLabel.width - 8
            text: row.title
            font.pixelSize: 13
            font.weight: row.isSelected ? Font.Bold : Font.DemiBold
            font.letterSpacing: 0.5
            color: row.isSelected ? Colors.liveTVTextPrimary : fade.mix(Colors.liveTVTextMuted, Colors.liveTVTextPrimary)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: countLabel
            anchors.verticalCenter: parent.verticalCenter
            text: row.countText
            font.family: "monospace"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: row.isSelected ? row.accent : Qt.rgba(Colors.liveTVTextMuted.r, Colors.liveTVTextMuted.g, Colors.liveTVTextMuted.b, 0.78)
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: row.clicked() }
}
