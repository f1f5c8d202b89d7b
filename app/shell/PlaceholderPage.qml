import QtQuick
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Shell

// Stands in for a section or page whose screen is not built yet: its title
// in the middle, and a Back button for pages.
Item {
    id: page

    property NavigationManager navigation
    property string turkishTitle
    property string englishTitle
    property bool closable: false

    signal closeRequested()

    readonly property string title: LocalizationManager.language === "tr" ? turkishTitle : englishTitle

    Rectangle {
        anchors.fill: parent
        color: Colors.shellBackground
    }

    Text {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        text: page.title
        color: Colors.shellTextPrimary
        font.pixelSize: 34
        font.weight: Font.Bold
    }

    Rectangle {
        objectName: "placeholderBack"
        visible: page.closable
        x: 24
        y: 24
        width: backRow.implicitWidth + 28
        height: 36
        radius: 10
        color: Colors.shellSurface
        border.color: Colors.shellStroke

        Row {
            id: backRow
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon { name: "chevron.left"; size: 14; color: Colors.shellTextPrimary }
            Text {
                text: Texts.back
                color: Colors.shellTextPrimary
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: page.closeRequested()
        }
    }
}
