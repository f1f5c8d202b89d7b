import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// Title, year and role line of a matched title.
Column {
    property string title
    property string year
    property string roleLine
    property real roleSize: 10.5
    property int roleWeight: Font.DemiBold

    spacing: 3
    Text {
        width: parent.width
        text: parent.title
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "white"
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        visible: parent.year.length > 0
        text: parent.year
        font.pixelSize: 11
        color: Colors.personMutedText
    }
    Text {
        width: parent.width
        visible: parent.roleLine.length > 0
        text: parent.roleLine
        font.pixelSize: parent.roleSize
        font.weight: parent.roleWeight
        font.family: "monospace"
        color: Colors.personAccent
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
