import QtQuick
import ZumliTV.Services
import ZumliTV.History

// The history of the films watched, as posters; opening one shows its
// page.
KindHistoryScreen {
    id: view

    property var navigation

    controller: MovieHistoryController {
        navigation: view.navigation ?? null
        turkish: LocalizationManager.language === "tr"
    }
}
