import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Details
import ZumliTV.Series

// The library's search box: magnifier, the field and, while it holds any
// text (blanks too), a button that empties it.
Rectangle {
    id: field

    property string text
    signal edited(string text)

    implicitHeight: 40
    radius: 9
    color: Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: input.activeFocus ? SeriesText.alpha(Colors.seriesAccent, 0.45) : Qt.rgba(1, 1, 1, 0.08)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 13
        anchors.rightMargin: 13
        spacing: 10

        SymbolIcon {
            name: "magnifyingglass"
            size: 14
            font.bold: true
            color: input.activeFocus ? Colors.seriesAccent : DetailStyle.textMuted
        }
        TextInput {
            id: input
            objectName: "seriesSearchInput"
            Layout.fillWidth: true
            text: field.text
            clip: true
            font.pixelSize: 13
            font.weight: Font.Medium
            color: DetailStyle.textPrimary
            selectByMouse: true
            onTextEdited: field.edited(text)
            Text {
                anchors.fill: parent
                visible: input.text.length === 0
                text: Texts.search + "..."
                font: input.font
                color: DetailStyle.textMuted
            }
        }
        MouseArea {
            objectName: "seriesSearchClear"
            visible: field.text.length > 0
            implicitWidth: 16
            implicitHeight: 16
            cursorShape: Qt.PointingHandCursor
            onClicked: field.edited("")
            SymbolIcon {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 13
                font.bold: true
                color: DetailStyle.textMuted
            }
        }
    }
}
