import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// Asks before a list is deleted: its name, how many entries leave with it,
// and that the films, series and channels themselves stay.
ListsPanel {
    id: confirmation

    property string listName
    // How many entries leave with it, as a sentence.
    property string itemCountText
    signal cancelClicked()
    signal deleteClicked()

    ListsPanelHeader {
        symbol: "trash"
        accent: Colors.listsDanger
        title: Texts.deleteList
        subtitle: confirmation.listName
        onCloseClicked: confirmation.cancelClicked()
    }
    ColumnLayout {
        x: 26
        width: parent.width - 52
        spacing: 12
        Text {
            objectName: "listDeleteMessage"
            Layout.fillWidth: true
            text: Texts.listWillBeDeleted
            font.pixelSize: 16
            font.weight: Font.Bold
            color: Colors.listsTextPrimary
            wrapMode: Text.WordWrap
        }
        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            objectName: "listDeleteCount"
            text: confirmation.itemCountText
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
            wrapMode: Text.WordWrap
        }
    }
    ListsButtonBand {
        ListsPanelButton {
            objectName: "listDeleteCancel"
            text: Texts.dismiss
            onClicked: confirmation.cancelClicked()
        }
        ListsPanelButton {
            objectName: "listDeleteConfirm"
            text: Texts["delete"]
            symbol: "trash"
            textColor: "white"
            fill: Colors.listsDanger
            onClicked: confirmation.deleteClicked()
        }
    }
}
