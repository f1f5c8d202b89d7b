import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// Asks before a list is deleted: its name, how many entries leave with it,
// and that the films, series and channels themselves stay.
ListsPanel {
    id: confirmation

    property string listName
    property int itemCount
    signal cancelClicked()
    signal deleteClicked()

    ListsPanelHeader {
        symbol: "trash"
        accent: Colors.listsDanger
        title: ListsText.pick("Listeyi Sil", "Delete List")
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
            text: ListsText.pick("Bu liste kalıcı olarak silinecek.", "This list will be permanently deleted.")
            font.pixelSize: 16
            font.weight: Font.Bold
            color: Colors.listsTextPrimary
            wrapMode: Text.WordWrap
        }
        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            text: confirmation.itemCount + ListsText.pick(
                      " içerik listeden kaldırılır. Film, dizi veya kanal kayıtlarının kendisi silinmez.",
                      " items will be removed from the list. The movie, series and channel records themselves are not deleted.")
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
            wrapMode: Text.WordWrap
        }
    }
    ListsButtonBand {
        ListsPanelButton {
            objectName: "listDeleteCancel"
            text: ListsText.pick("Vazgeç", "Cancel")
            onClicked: confirmation.cancelClicked()
        }
        ListsPanelButton {
            objectName: "listDeleteConfirm"
            text: ListsText.pick("Sil", "Delete")
            symbol: "trash"
            textColor: "white"
            fill: Colors.listsDanger
            onClicked: confirmation.deleteClicked()
        }
    }
}
