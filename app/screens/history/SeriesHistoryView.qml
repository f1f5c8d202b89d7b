import QtQuick
import ZumliTV.Services
import ZumliTV.History

// The history of the series watched, as posters; opening one shows its
// page.
KindHistoryScreen {
    id: view

    property var navigation

    controller: SeriesHistoryController {
        navigation: view.navigation ?? null
        turkish: LocalizationManager.language === "tr"
    }
}
