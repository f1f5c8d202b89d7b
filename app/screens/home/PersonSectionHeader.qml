import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// A section title of the person page with an optional count.
Row {
    property string title
    property int count: -1

    spacing: 10
    Text {
        id: titleText
        text: parent.title
        font.pixelSize: 22
        font.weight: Font.Black
        color: "white"
    }
    Text {
        visible: parent.count >= 0
        anchors.baseline: titleText.baseline
        text: "· " + parent.count
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.family: "monospace"
        color: Colors.personLabelText
    }
}
