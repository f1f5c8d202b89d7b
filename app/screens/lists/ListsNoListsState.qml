import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// Shown while there is no list at all.
ColumnLayout {
    spacing: 18
    Item { implicitHeight: 54 }
    ListsIconTile {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 70
        implicitHeight: 70
        radius: 18
        tint: 0.12
        symbol: "list.bullet.rectangle"
        symbolSize: 32
        symbolWeight: Font.DemiBold
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: ListsText.pick("İlk listeni oluştur", "Create your first list")
        font.pixelSize: 24
        font.weight: Font.Black
        color: Colors.listsTextPrimary
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 390
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: ListsText.pick("Koleksiyonlarını tür, kişi, dönem veya izleme planına göre ayırabilirsin.",
                             "Organize your collections by genre, person, era or watch plan.")
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Colors.listsTextSecondary
    }
    Item { implicitHeight: 54 }
}
