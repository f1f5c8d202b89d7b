import QtQuick
import ZumliTV.Services
import ZumliTV.History

// The history of the live channels watched, as compact cards; opening one
// switches to live TV with that channel.
KindHistoryScreen {
    id: view

    property var navigation

    posters: false
    minimumColumn: 300
    maximumColumn: 420
    columnSpacing: 12
    rowSpacing: 12
    controller: ChannelHistoryController {
        navigation: view.navigation ?? null
        turkish: LocalizationManager.language === "tr"
    }
}
