import QtQuick
import QtQuick.Controls
import QtTest
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Home
import ZumliTV.Settings

// The application's controls style as the screens meet it: menus that
// stay inside the window with a checkmark after the current entry only, a
// destructive entry in red, sliders and buttons in the kit's colours, the
// dark segmented control; and the screens' menus that rely on it.
TestCase {
    id: testCase
    name: "Style"
    width: 640
    height: 400
    visible: true
    when: windowShown

    Component {
        id: chipComponent
        SettingsMenuChip {
            entries: ["white", "yellow", "cyan", "green"]
            current: "yellow"
            labelOf: value => "Colour " + value + " with a long name"
        }
    }
    Component {
        id: menuComponent
        Menu {
            property alias current: current
            MenuItem { objectName: "plain"; text: "Name A-Z" }
            MenuItem { id: current; objectName: "current"; text: "Recently added"; checked: true }
            MenuItem { objectName: "shortcut"; text: "Güncellemeleri Kontrol Et..."; hint: "Ctrl+U" }
            MenuItem { objectName: "danger"; text: "Delete"; destructive: true }
        }
    }
    Component {
        id: rowComponent
        PlaylistDashboardRow {
            width: 600
            name: "Demo"
            isM3U: false
            detailText: "http://panel.example"
            isActive: true
            hasCounts: true
            channelCountText: "1"
            movieCountText: "2"
            seriesCountText: "3"
            lastSyncText: "now"
        }
    }
    Component { id: sliderComponent; Slider { width: 120; value: 0.5 } }
    Component {
        id: tabsComponent
        TabBar {
            TabButton { text: "audio" }
            TabButton { text: "subtitle" }
        }
    }
    Component { id: buttonComponent; Button { text: "Retry"; highlighted: true } }

    function init() {
        LocalizationManager.language = "en"
        ThemeManager.themeMode = "dark"
    }

    function findAll(item, test, out) {
        if (!item)
            return out
        if (test(item))
            out.push(item)
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i)
            findAll(children[i], test, out)
        return out
    }
    function findObject(item, name) {
        const found = findAll(item, candidate => candidate.objectName === name, [])
        return found.length > 0 ? found[0] : null
    }
    function shownSymbols(item, name) {
        return findAll(item, candidate => candidate.name === name && candidate.visible
                       && candidate.text !== undefined, [])
    }
    // The drawn text (not the control that carries the same text).
    function labelIn(item, text) {
        return findAll(item, candidate => candidate.text === text && candidate.color !== undefined
                       && candidate.font !== undefined && candidate.contentItem === undefined, [])[0]
    }
    function openMenu(menu) {
        menu.open()
        tryCompare(menu, "opened", true)
    }
    function popupOf(owner) {
        for (let i = 0; i < owner.resources.length; ++i) {
            if (owner.resources[i] instanceof Menu)
                return owner.resources[i]
        }
        return null
    }

    function test_aMenuAtTheWindowsEdgeStaysInsideIt() {
        for (const edge of ["right", "bottom"]) {
            const chip = createTemporaryObject(chipComponent, testCase)
            chip.x = edge === "right" ? testCase.width - chip.width : 20
            chip.y = edge === "bottom" ? testCase.height - chip.height : 20
            mouseClick(chip)
            const menu = popupOf(chip)
            verify(menu !== null, "the chip has a menu")
            tryCompare(menu, "opened", true)
            const topLeft = menu.contentItem.parent.mapToItem(null, 0, 0)
            verify(topLeft.x >= 0 && topLeft.y >= 0, edge + ": " + topLeft.x + "," + topLeft.y)
            verify(topLeft.x + menu.width <= testCase.width,
                   edge + ": the menu ends at " + (topLeft.x + menu.width) + " of " + testCase.width)
            verify(topLeft.y + menu.height <= testCase.height,
                   edge + ": the menu ends at " + (topLeft.y + menu.height) + " of " + testCase.height)
            menu.close()
            tryCompare(menu, "visible", false)
        }
    }

    function test_menusAreDrawnInTheThemesColoursAndFitTheirWidestEntry() {
        for (const mode of ["dark", "light"]) {
            ThemeManager.themeMode = mode
            const menu = createTemporaryObject(menuComponent, testCase)
            openMenu(menu)
            compare(Qt.colorEqual(menu.background.color, Colors.themeElevatedSurface), true, mode)
            const label = labelIn(findObject(menu.contentItem, "plain"), "Name A-Z")
            verify(Qt.colorEqual(label.color, Colors.themeTextPrimary), mode + " label " + label.color)
            // The hint is whole: the entry is as wide as its texts.
            const shortcut = findObject(menu.contentItem, "shortcut")
            verify(shortcut.width >= shortcut.implicitWidth, shortcut.width + " < " + shortcut.implicitWidth)
            const hint = labelIn(shortcut, "Ctrl+U")
            verify(hint.visible)
            verify(hint.mapToItem(shortcut, 0, 0).x + hint.implicitWidth <= shortcut.width - shortcut.rightPadding + 0.5)
            menu.close()
        }
    }

    function test_onlyTheCurrentEntryCarriesACheckmarkAfterItsLabelAndKeepsItWhenChosen() {
        const menu = createTemporaryObject(menuComponent, testCase)
        openMenu(menu)
        const current = findObject(menu.contentItem, "current")
        const plain = findObject(menu.contentItem, "plain")
        compare(current.indicator, null, "no check box")
        compare(shownSymbols(current, "checkmark").length, 1)
        compare(shownSymbols(plain, "checkmark").length, 0)
        const mark = shownSymbols(current, "checkmark")[0]
        const label = labelIn(current, "Recently added")
        verify(mark.mapToItem(current, 0, 0).x > label.mapToItem(current, 0, 0).x, "the mark follows the label")
        // Choosing the current entry again leaves it current.
        mouseClick(current)
        verify(current.checked)
    }

    function test_aDestructiveEntryIsRed() {
        const menu = createTemporaryObject(menuComponent, testCase)
        openMenu(menu)
        const danger = findObject(menu.contentItem, "danger")
        const label = labelIn(danger, "Delete")
        verify(Qt.colorEqual(label.color, Colors.listsDanger), label.color)
    }

    function test_thePlaylistRowMenuMarksDeleteDestructive() {
        for (const [language, edit, remove] of [["en", "Edit", "Delete"], ["tr", "Düzenle", "Sil"]]) {
            LocalizationManager.language = language
            const row = createTemporaryObject(rowComponent, testCase)
            mouseClick(findObject(row, "rowMenuButton"))
            const menuButton = findObject(row, "rowMenuButton")
            const menu = popupOf(menuButton)
            verify(menu !== null)
            tryCompare(menu, "opened", true)
            compare(menu.count, 2)
            compare(menu.itemAt(0).text, edit)
            compare(menu.itemAt(0).destructive, false)
            compare(menu.itemAt(1).text, remove)
            compare(menu.itemAt(1).destructive, true)
            menu.close()
            tryCompare(menu, "visible", false)
        }
    }

    // The row menu opens under its button, right edges together, wherever
    // on the button the click falls.
    function test_thePlaylistRowMenuOpensUnderItsButton_data() {
        return [{ tag: "top-left", x: 2, y: 2 }, { tag: "bottom-right", x: 26, y: 26 }]
    }
    function test_thePlaylistRowMenuOpensUnderItsButton(data) {
        const row = createTemporaryObject(rowComponent, testCase, { y: 100 })
        const button = findObject(row, "rowMenuButton")
        mouseClick(button, Math.min(data.x, button.width - 1), Math.min(data.y, button.height - 1))
        const menu = popupOf(button)
        tryCompare(menu, "opened", true)
        const buttonBox = button.mapToItem(testCase, 0, 0, button.width, button.height)
        const menuBox = button.mapToItem(testCase, menu.x, menu.y, menu.width, menu.height)
        verify(menuBox.y >= buttonBox.y + buttonBox.height, "the menu starts at " + menuBox.y + ", the button ends at "
            + (buttonBox.y + buttonBox.height))
        verify(Math.abs(menuBox.x + menuBox.width - (buttonBox.x + buttonBox.width)) < 1,
               "the menu ends at " + (menuBox.x + menuBox.width) + ", the button at " + (buttonBox.x + buttonBox.width))
        menu.close()
        tryCompare(menu, "visible", false)
    }

    function test_slidersFillWithTheirTint() {
        const slider = createTemporaryObject(sliderComponent, testCase)
        const fill = slider.background.children[0]
        verify(Qt.colorEqual(fill.color, Colors.accent500), "the accent by default")
        for (const tint of ["white", Colors.episodeAccent, Colors.settingsAccent]) {
            slider.tint = tint
            verify(Qt.colorEqual(fill.color, tint), fill.color + " for " + tint)
        }
        fuzzyCompare(fill.width, slider.background.width / 2, 0.5)
    }

    function test_theDarkSegmentedControlKeepsLightLabelsInTheLightTheme() {
        ThemeManager.themeMode = "light"
        const tabs = createTemporaryObject(tabsComponent, testCase, { dark: true })
        const label = tabs.itemAt(0).contentItem
        verify(label.color.r > 0.9 && label.color.g > 0.9, "light label " + label.color)
        verify(tabs.background.color.r > 0.9 && tabs.background.color.a < 0.2, "translucent white track")
        const lightTabs = createTemporaryObject(tabsComponent, testCase)
        verify(lightTabs.itemAt(0).contentItem.color.r < 0.2, "dark label on the light track")
    }

    function test_aHighlightedButtonIsFilledWithTheAccentAndLabelled() {
        const button = createTemporaryObject(buttonComponent, testCase)
        verify(Qt.colorEqual(button.background.color, Colors.accent500))
        const label = labelIn(button.contentItem, "Retry")
        verify(label.visible && label.width > 0)
        verify(Qt.colorEqual(label.color, "white"))
        verify(button.height >= 30, "not the 24-pt stock button: " + button.height)
    }
}
