import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.LiveTV

// The category rail: the count and title, two buttons that open the
// programme guide, and the categories led by "all".
Item {
    id: rail

    // The rows (a LiveTVCategoryRows, or any list model with its roles).
    property QtObject rows
    readonly property bool tr: LocalizationManager.language === "tr"
    readonly property color accent: Colors.accent500

    signal categorySelected(string categoryId)
    signal guideSelected()

    width: 300

    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.22) }
    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: Qt.rgba(1, 1, 1, 0.06) }

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 18
        anchors.top: parent.top
        anchors.topMargin: 22
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(titles.implicitHeight, 32)
            Column {
                id: titles
                anchors.bottom: parent.bottom
                spacing: 5
                Text {
                    text: Texts.counted(rail.rows.count, "categoryCountSuffix", Texts.categoryCountSuffix)
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.bold: true
                    font.letterSpacing: 1.5
                    color: Colors.liveTVTextMuted
                }
                Text {
                    text: Texts.categories
                    font.pixelSize: 22
                    font.weight: Font.Black
                    color: Colors.liveTVTextPrimary
                }
            }
            Rectangle {
                objectName: "calendarButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 32
                height: 32
                radius: 9
                color: rail.accent
                SoftShadow {
                    objectName: "calendarButtonShadow"
                    z: -1
                    color: rail.accent
                    strength: 0.35
                    blur: 12
                    offsetY: 6
                    cornerRadius: 9
                }
                SymbolIcon { anchors.centerIn: parent; name: "calendar"; size: 13; color: "white" }
                ToolTip.visible: calendarHover.hovered
                ToolTip.text: Texts.programGuideTitle
                HoverHandler { id: calendarHover }
                TapHandler { onTapped: rail.guideSelected() }
            }
        }
        Rectangle {
            objectName: "guideButton"
            width: parent.width
            height: 38
            radius: 10
            color: Qt.rgba(rail.accent.r, rail.accent.g, rail.accent.b, 0.18)
            border.width: 1
            border.color: Qt.rgba(rail.accent.r, rail.accent.g, rail.accent.b, 0.42)
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SymbolIcon { name: "calendar.badge.clock"; size: 13; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.programGuideTitle
                    font.pixelSize: 12
                    font.bold: true
                    color: "white"
                }
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 10
                color: "white"
            }
            TapHandler { onTapped: rail.guideSelected() }
        }
    }

    ListView {
        objectName: "categoryList"
        anchors.top: header.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 1
        bottomMargin: 18
        boundsBehavior: Flickable.StopAtBounds
        model: rail.rows
        delegate: LiveTVCategoryStripRow {
            width: ListView.view.width
            title: LiveTVFormat.upper(model.categoryId === "" ? Texts.all : model.title)
            icon: model.icon
            countText: LiveTVFormat.count(model.count, LocalizationManager.language)
            isSelected: model.selected
            onClicked: rail.categorySelected(model.categoryId)
        }
    }
}
