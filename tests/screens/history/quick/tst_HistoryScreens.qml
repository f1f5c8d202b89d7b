import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Shell
import ZumliTV.History
import ZumliTV.Details

// The hub and the per-kind screens wired to their controllers over the
// fixture's history: a channel, a film and an episode.
TestCase {
    id: testCase
    name: "HistoryScreens"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    NavigationManager { id: shellNavigation }

    Component {
        id: hubComponent
        WatchHistoryView { width: testCase.width; height: testCase.height; navigation: shellNavigation }
    }
    Component {
        id: channelsComponent
        ChannelHistoryView { width: testCase.width; height: testCase.height; navigation: shellNavigation }
    }
    Component {
        id: moviesComponent
        MovieHistoryView { width: testCase.width; height: testCase.height; navigation: shellNavigation }
    }

    function init() {
        LocalizationManager.language = "en"
        historyFixture.seed()
        shellNavigation.selectedItem = "history"
        shellNavigation.presentedMovie = null
    }

    function findObject(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible !== false)
            return item
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i) {
            const found = findObject(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_hubFiltersCountsAndOpensTheKindsHistory() {
        const hub = createTemporaryObject(hubComponent, testCase)
        compare(findObject(hub, "historyBadge").text, "3 RECORDS")
        verify(findObject(hub, "historySection_channels") !== null)
        verify(findObject(hub, "historySection_movies") !== null)
        verify(findObject(hub, "historySection_series") !== null)

        mouseClick(findObject(hub, "historyFilter_movies"))
        compare(hub.controller.selectedFilter, "movies")
        compare(findObject(hub, "historySection_channels"), null)
        verify(findObject(hub, "historySection_movies") !== null)
        compare(shellNavigation.selectedItem, "history")

        // Removing the film leaves the movies filter without entries.
        const grid = findObject(hub, "historyGrid_movies")
        mouseClick(findObject(grid, "historyRemove"))
        compare(historyFixture.historyCount(), 2)
        verify(findObject(hub, "historyNoMatch") !== null)
        compare(findObject(hub, "historyNoMatchText").text, "No Movies history")

        mouseClick(findObject(hub, "historyFilter_all"))
        const channels = findObject(hub, "historyGrid_channels")
        mouseClick(findObject(channels, "historyChannelCard"), 60, 40)
        compare(shellNavigation.selectedItem, "historyChannels")
    }

    function test_hubClearsOnlyAfterConfirmation() {
        const hub = createTemporaryObject(hubComponent, testCase)
        mouseClick(findObject(hub, "historyClearButton"))
        tryVerify(() => findObject(hub.Window.window.contentItem, "historyClearDialog") !== null
                  || hub.controller.clearPending)
        verify(hub.controller.clearPending)
        compare(historyFixture.historyCount(), 3, "asking removes nothing")

        // Cancelling keeps everything.
        const cancel = findObject(testCase.Window.window.contentItem, "historyClearCancel")
        verify(cancel !== null, "the dialog's cancel button")
        mouseClick(cancel)
        tryCompare(hub.controller, "clearPending", false)
        compare(historyFixture.historyCount(), 3)
        compare(historyFixture.positionCount(), 1)

        mouseClick(findObject(hub, "historyClearButton"))
        tryCompare(hub.controller, "clearPending", true)
        let confirm = null
        tryVerify(() => (confirm = findObject(testCase.Window.window.contentItem, "historyClearConfirm")) !== null)
        mouseClick(confirm)
        tryCompare(hub.controller, "clearPending", false)
        compare(historyFixture.historyCount(), 0)
        compare(historyFixture.positionCount(), 0)
        verify(findObject(hub, "historyEmptyState") !== null)
        compare(findObject(hub, "historyClearButton"), null)
    }

    function test_channelScreenSearchesAndOpensLiveTV() {
        const screen = createTemporaryObject(channelsComponent, testCase)
        compare(findObject(screen, "historyEyebrow").text, "1 CHANNEL HISTORY")
        const input = findObject(screen, "historySearchInput")
        mouseClick(input)
        keyClick(Qt.Key_X)
        tryCompare(screen.controller, "searchText", "x")
        verify(findObject(screen, "historyKindEmpty") !== null)
        compare(findObject(screen, "historyEmptyTitle").text, "No channels found")
        mouseClick(findObject(screen, "historySearchClear"))
        compare(screen.controller.searchText, "")

        // The index lookup started on appearance finds the channel.
        const card = findObject(findObject(screen, "historyKindGrid"), "historyChannelCard")
        tryVerify(() => { mouseClick(card, 60, 40); return shellNavigation.selectedItem === "liveTV" }, 5000)
        compare(CardFacts.channel(shellNavigation.liveTVSelectedChannel).name, "Spor HD")
    }

    // Each key that changes the list leaves the field focused: the whole
    // word arrives, also when nothing matches any more and when the entries
    // come back.
    function test_kindSearchFieldKeepsItsFocusWhileTheListChanges() {
        historyFixture.seed(3) // "Heat", "Inception", "Alien"
        const screen = createTemporaryObject(moviesComponent, testCase)
        verify(findObject(screen, "historyKindGrid") !== null)
        const input = findObject(screen, "historySearchInput")
        mouseClick(input)
        verify(input.activeFocus)
        keyClick(Qt.Key_H)
        compare(screen.controller.listedCount, 1)
        keyClick(Qt.Key_E)
        compare(screen.controller.searchText, "he")
        verify(findObject(screen, "historyKindGrid") !== null)
        keyClick(Qt.Key_Z)
        keyClick(Qt.Key_Y)
        compare(screen.controller.searchText, "hezy")
        verify(findObject(screen, "historyKindEmpty") !== null)
        const now = findObject(screen, "historySearchInput")
        compare(now.text, "hezy")
        verify(now.activeFocus, "the field lost its focus")
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        compare(screen.controller.searchText, "he")
        verify(findObject(screen, "historyKindGrid") !== null)
        verify(findObject(screen, "historySearchInput").activeFocus, "the field lost its focus")
        // Up and down in the field move no line into focus.
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_X)
        compare(screen.controller.searchText, "hex")
    }

    function test_movieScreenOpensTheFilmPageAndItsEmptyPanelTheLibrary() {
        const screen = createTemporaryObject(moviesComponent, testCase)
        const grid = findObject(screen, "historyKindGrid")
        verify(grid !== null)
        const poster = findObject(grid, "historyRemove").parent
        tryVerify(() => {
            mouseClick(poster, 30, 100)
            return CardFacts.movie(shellNavigation.presentedMovie).name === "Heat"
        }, 5000)

        mouseClick(findObject(grid, "historyRemove"))
        compare(historyFixture.historyCount(), 2)
        const empty = findObject(screen, "historyKindEmpty")
        verify(empty !== null)
        compare(findObject(screen, "historyEmptyTitle").text, "No movie history")
        mouseClick(findObject(empty, "historyEmptyAction"))
        compare(shellNavigation.selectedItem, "movies")
    }
}
