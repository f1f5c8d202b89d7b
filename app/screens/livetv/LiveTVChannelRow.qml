import QtQuick
import ZumliTV.Kit
import ZumliTV.LiveTV

// One channel of the column: number, logo tile, name and second line, and
// the live badge on the selected row.
Item {
    id: row

    property string numberText
    property string name
    property string nowTitle
    property string logo
    property string initials
    property bool isSelected
    property string liveText
    readonly property bool isHovered: hover.hovered
    readonly property color accent: Colors.accent500

    signal clicked()

    implicitHeight: 51

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: row.isSelected ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.12)
             : row.isHovered ? Qt.rgba(1, 1, 1, 0.035) : "transparent"
        border.width: 1
        border.color: row.isSelected ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.4) : "transparent"
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.InOutQuad } }
    }
    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10

        Text {
            width: 30
            anchors.verticalCenter: parent.verticalCenter
            text: row.numberText
            font.family: "monospace"
            font.pixelSize: 11
            font.bold: true
            color: row.isSelected ? row.accent : Qt.rgba(Colors.liveTVTextMuted.r, Colors.liveTVTextMuted.g, Colors.liveTVTextMuted.b, 0.75)
        }
        ChannelTileView {
            width: 44
            height: 31
            anchors.verticalCenter: parent.verticalCenter
            logo: row.logo
            initials: row.initials
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 30 - 44 - 3 * parent.spacing - (badge.item ? badge.item.width + 6 : 0)
            spacing: 3
            Text {
                width: parent.width
                text: row.name
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Colors.liveTVTextPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: row.nowTitle
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Colors.liveTVTextMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    // Made for the selected row only: a column of tens of thousands of
    // channels makes and reuses rows by the screenful.
    Loader {
        id: badge
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        active: row.isSelected
        sourceComponent: Rectangle {
            width: badgeRow.implicitWidth + 14
            height: badgeRow.implicitHeight + 8
            radius: 4
            color: row.accent
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 4
                LivePulseDot { size: 4; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.liveText
                    font.pixelSize: 9
                    font.weight: Font.Black
                    font.letterSpacing: 0.8
                    color: "white"
                }
            }
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: row.clicked() }
}
