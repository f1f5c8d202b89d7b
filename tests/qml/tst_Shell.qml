import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Shell

TestCase {
    id: testCase
    name: "Shell"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: viewComponent
        MainNavigationView {
            width: testCase.width
            height: testCase.height
        }
    }

    function init() {
        LocalizationManager.language = "en"
    }

    function findObject(item, name) {
        if (item.objectName === name)
            return item
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i) {
            const found = findObject(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function entry(view, item) {
        const found = findObject(view, "bottomBarEntry_" + item)
        verify(found !== null, "bar entry " + item)
        return found
    }

    // The screen file of each section once its module provides it.
    readonly property var screenFiles: ({
        home: "Home/HomeView", liveTV: "LiveTV/ChannelListView", movies: "Movies/MovieLibraryView",
        series: "Series/SeriesLibraryView", lists: "Lists/MacListsView", search: "Search/MacSearchView",
        settings: "Settings/SettingsView", favorites: "Favorites/FavoritesMainView",
        history: "History/WatchHistoryView", epg: "Guide/EPGView", person: "Home/PersonDetailView"
    })

    // The placeholder's title, or the section's own name when its real
    // screen is shown (checked by the file it comes from).
    function shownTitle(view, loaderName, section, title) {
        const loader = findObject(view, loaderName)
        verify(loader !== null && loader.item !== null, loaderName + " is loaded")
        const placeholder = findObject(loader.item, "placeholderTitle")
        if (placeholder !== null)
            return placeholder.text
        const file = screenFiles[section]
        verify(loader.source.toString().endsWith("/" + file + ".qml"), loader.source + " shows " + section)
        return title
    }

    function test_startsOnHomeWithTheFloatingBar() {
        const view = createTemporaryObject(viewComponent, testCase)
        compare(view.navigation.selectedItem, "home")
        compare(shownTitle(view, "section", "home", "Home"), "Home")
        const home = entry(view, "home")
        verify(home.selected)
        // The bar floats 18 above the lower edge, centred, narrower than the window.
        const bar = home.parent.parent
        const bottom = bar.mapToItem(view, 0, bar.height).y
        fuzzyCompare(bottom, view.height - 18, 1)
        const centre = bar.mapToItem(view, bar.width / 2, 0).x
        fuzzyCompare(centre, view.width / 2, 1)
        verify(bar.width < view.width / 2, "bar width " + bar.width)
    }

    function test_everyEntrySelectsItsSection_data() {
        return [
            { tag: "liveTV", title: "Live TV" },
            { tag: "movies", title: "Movies" },
            { tag: "series", title: "Series" },
            { tag: "lists", title: "Lists" },
            { tag: "favorites", title: "Favorites" },
            { tag: "history", title: "History" },
            { tag: "search", title: "Search" },
            { tag: "settings", title: "Settings" },
            { tag: "home", title: "Home" },
        ]
    }

    function test_everyEntrySelectsItsSection(data) {
        const view = createTemporaryObject(viewComponent, testCase)
        view.navigation.selectedItem = data.tag === "home" ? "settings" : "home"
        mouseClick(entry(view, data.tag))
        compare(view.navigation.selectedItem, data.tag)
        compare(shownTitle(view, "section", data.tag, data.title), data.title)
        verify(entry(view, data.tag).selected)
    }

    function test_theLitEntryFollowsEveryItem_data() {
        return [
            { tag: "home", lit: "home" }, { tag: "liveTV", lit: "liveTV" }, { tag: "movies", lit: "movies" },
            { tag: "series", lit: "series" }, { tag: "lists", lit: "lists" }, { tag: "search", lit: "search" },
            { tag: "favorites", lit: "favorites" }, { tag: "favoriteChannels", lit: "favorites" },
            { tag: "favoriteMovies", lit: "favorites" }, { tag: "favoriteSeries", lit: "favorites" },
            { tag: "history", lit: "history" }, { tag: "historyChannels", lit: "history" },
            { tag: "historyMovies", lit: "history" }, { tag: "historySeries", lit: "history" },
            { tag: "epg", lit: "liveTV" }, { tag: "settings", lit: "settings" },
        ]
    }

    function test_theLitEntryFollowsEveryItem(data) {
        const view = createTemporaryObject(viewComponent, testCase)
        view.navigation.selectedItem = data.tag
        const items = ["home", "liveTV", "movies", "series", "lists", "favorites", "history", "search", "settings"]
        for (const item of items)
            compare(entry(view, item).selected, item === data.lit, item)
    }

    function test_aClickOnLiveTVLeavesTheGuide() {
        const view = createTemporaryObject(viewComponent, testCase)
        view.navigation.selectedItem = "epg"
        compare(shownTitle(view, "section", "epg", "TV Guide"), "TV Guide")
        mouseClick(entry(view, "liveTV"))
        compare(view.navigation.selectedItem, "liveTV")
        compare(shownTitle(view, "section", "liveTV", "Live TV"), "Live TV")
    }

    // The guide's appearance step (its categories, its first rows) waits
    // for the guide's first frame: that frame carries the screen alone.
    function test_theGuideAppearsOnceItsFirstFrameIsOnScreen() {
        const view = createTemporaryObject(viewComponent, testCase)
        waitForRendering(view)
        view.navigation.selectedItem = "epg"
        const guide = findObject(view, "section").item
        verify(!guide.didReveal, "appeared before its first frame")
        tryVerify(() => guide.didReveal, 5000)
    }

    function test_aPageReplacesTheShellUntilItCloses() {
        const view = createTemporaryObject(viewComponent, testCase)
        view.navigation.selectedItem = "movies"
        const section = findObject(view, "section")
        const screen = section.item
        view.navigation.presentPerson(7, "Ada", "")
        compare(view.controller.page, "person")
        compare(shownTitle(view, "page", "person", "Person"), "Person")
        // The section screen leaves with the shell: hidden at once, kept
        // built beneath the page.
        verify(!section.visible)
        waitForRendering(view)
        compare(section.item, screen)
        // The page's Back button (the placeholder's, or the person page's own)
        // closes the page; the section comes back as it was left.
        const page = findObject(view, "page").item
        const back = findObject(page, "placeholderBack") || findObject(page, "personBack")
        verify(back.visible)
        mouseClick(back)
        compare(view.controller.page, "shell")
        compare(shownTitle(view, "section", "movies", "Movies"), "Movies")
        compare(findObject(view, "section").item, screen)
        verify(section.visible)
    }

    // The screens built in the shell's slots, by the file they come from.
    function builtScreens(view) {
        const slots = findObject(view, "sectionSlots")
        const files = []
        for (let i = 0; i < slots.children.length; ++i)
            files.push(slots.children[i].source.toString().replace(/.*ZumliTV\//, "").replace(".qml", ""))
        return files.sort().join(" ")
    }

    function test_aSectionSeenBeforeComesBackAsItWasButTheGuideStartsFresh() {
        const view = createTemporaryObject(viewComponent, testCase)
        const home = findObject(view, "section").item
        view.navigation.selectedItem = "movies"
        const movies = findObject(view, "section").item
        verify(!home.visible)
        view.navigation.selectedItem = "home"
        compare(findObject(view, "section").item, home)
        verify(home.visible && !movies.visible)

        // Live TV is kept too (it stops its channel while hidden).
        view.navigation.selectedItem = "liveTV"
        const liveTV = findObject(view, "section").item
        compare(builtScreens(view), "Home/HomeView LiveTV/ChannelListView Movies/MovieLibraryView")
        view.navigation.selectedItem = "movies"
        compare(findObject(view, "section").item, movies)
        verify(!liveTV.visible)
        view.navigation.selectedItem = "liveTV"
        compare(findObject(view, "section").item, liveTV)
        verify(liveTV.visible)

        // The guide goes once the next frame is on screen.
        view.navigation.selectedItem = "epg"
        const guide = findObject(view, "section").item
        view.navigation.selectedItem = "movies"
        tryVerify(() => builtScreens(view) === "Home/HomeView LiveTV/ChannelListView Movies/MovieLibraryView",
            5000, "built: " + builtScreens(view))
        view.navigation.selectedItem = "epg"
        verify(findObject(view, "section").item !== guide)

        // The kept favourites screen opens on the tab of each favourites item,
        // also after the user picked another tab on it.
        view.navigation.selectedItem = "favorites"
        const favourites = findObject(view, "section").item
        favourites.controller.selectedTab = "channels"
        view.navigation.selectedItem = "home"
        view.navigation.selectedItem = "favorites"
        compare(findObject(view, "section").item, favourites)
        compare(favourites.controller.selectedTab, "channels")
        view.navigation.selectedItem = "favoriteMovies"
        compare(findObject(view, "section").item, favourites)
        compare(favourites.controller.selectedTab, "movies")
        view.navigation.selectedItem = "favorites"
        compare(favourites.controller.selectedTab, "all")
    }

    // Hidden with their screen, the library's lists keep their rows (and
    // so their place): coming back builds none of them again.
    function test_aHiddenLibraryKeepsItsRows() {
        const view = createTemporaryObject(viewComponent, testCase)
        view.navigation.selectedItem = "series"
        const series = findObject(view, "section").item
        const grid = findObject(series, "seriesGrid")
        verify(grid !== null && grid.model !== null, "the grid shows the series")
        const rows = grid.model
        view.navigation.selectedItem = "movies"
        verify(!grid.visible)
        compare(grid.model, rows)
        view.navigation.selectedItem = "series"
        compare(grid.model, rows)
    }

    function test_titlesFollowTheLanguage() {
        const view = createTemporaryObject(viewComponent, testCase)
        LocalizationManager.language = "tr"
        compare(entry(view, "home").title, "Ana Sayfa")
        compare(entry(view, "history").title, "Geçmiş")
        compare(shownTitle(view, "section", "home", "Ana Sayfa"), "Ana Sayfa")
        LocalizationManager.language = "en"
        compare(entry(view, "history").title, "History")
    }

    function test_navigateToHomeSelectsHome() {
        const view = createTemporaryObject(viewComponent, testCase)
        view.navigation.selectedItem = "search"
        NotificationCenter.post(NotificationCenter.navigateToHome)
        compare(view.navigation.selectedItem, "home")
        compare(shownTitle(view, "section", "home", "Home"), "Home")
    }
}
