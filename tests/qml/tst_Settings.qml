import QtQuick
import QtTest
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The settings page driven through its views: the sidebar switches the
// section, the controls reach the controller's working copy and the store.
TestCase {
    id: testCase
    name: "Settings"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        SettingsView {
            width: testCase.width
            height: testCase.height
        }
    }

    Component {
        id: toggleRowComponent
        SettingsToggleRow { width: 480; title: "Bold"; icon: "bold" }
    }
    Component {
        id: aboutTileComponent
        Rectangle {
            width: 120
            height: 120
            color: "black"
            property alias tile: tile
            AboutAppTile { id: tile; x: 22; y: 22 }
        }
    }

    function init() {
        LocalizationManager.language = "en"
    }

    function findObject(item, name) {
        if (!item)
            return null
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

    // Scrolls the content column until the item is on screen.
    function reveal(page, item) {
        const flick = findObject(page, "settingsContent")
        const bottom = () => item.mapToItem(flick.contentItem, 0, 0).y + item.height
        tryVerify(() => flick.contentHeight >= bottom(), 3000, "the page is laid out")
        flick.contentY = Math.max(0, Math.min(bottom() - flick.height / 2, flick.contentHeight - flick.height))
        tryVerify(() => item.mapToItem(page, 0, 0).y + item.height <= page.height)
    }

    // A sheet the page hosts (popups sit among its resources).
    function sheetOf(page, name) {
        for (let i = 0; i < page.resources.length; ++i) {
            if (page.resources[i].objectName === name)
                return page.resources[i]
        }
        return null
    }

    function type(sheet, fieldName, value) {
        const input = findObject(sheet.contentItem, fieldName + "Input")
        verify(input !== null, fieldName)
        input.text = value
    }

    function openSection(page, raw) {
        const row = findObject(page, "section_" + raw)
        verify(row !== null, "sidebar row " + raw)
        mouseClick(row)
        tryCompare(page.controller, "selectedSection", raw)
    }

    function luminance(c) {
        const ch = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b)
    }
    // `c` at opacity `a` over the opaque `beneath`.
    function over(c, a, beneath) {
        return Qt.rgba(c.r * a + beneath.r * (1 - a), c.g * a + beneath.g * (1 - a), c.b * a + beneath.b * (1 - a), 1)
    }
    function contrast(a, b) {
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    function collect(item, name, found) {
        if (!item)
            return found
        if (item.objectName === name)
            found.push(item)
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i)
            collect(children[i], name, found)
        return found
    }
    // Every visible text on a settings card, with the rectangles between the
    // card and the text laid over the card in turn.
    function textsOnCard(card, item, beneath, found) {
        if (!item.visible || item.opacity === 0)
            return found
        let background = beneath
        // A rectangle filled with a gradient leaves its colour unused.
        if (item !== card && item.radius !== undefined && item.border !== undefined && item.color !== undefined
                && !item.gradient)
            background = over(item.color, item.color.a * item.opacity, beneath)
        if (item.text !== undefined && item.font !== undefined && item.color !== undefined
                && String(item.text).trim().length > 0)
            found.push({ item: item, background: background })
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i)
            textsOnCard(card, children[i], background, found)
        return found
    }

    // The cards stay dark in the light theme: nothing written on them takes
    // the light theme's dark text colours and vanishes.
    function test_cardsStayReadableInTheLightTheme_data() {
        return [
            { tag: "appearance, dark", section: "appearance", mode: "dark" },
            { tag: "appearance, light", section: "appearance", mode: "light" },
            { tag: "playback, light", section: "playback", mode: "light" },
            { tag: "playlists, light", section: "playlists", mode: "light" },
            { tag: "account, light", section: "account", mode: "light" },
            { tag: "advanced, light", section: "advanced", mode: "light" },
        ]
    }

    function test_cardsStayReadableInTheLightTheme(data) {
        const mode = ThemeManager.themeMode
        ThemeManager.themeMode = data.mode
        try {
            const page = createTemporaryObject(pageComponent, testCase)
            openSection(page, data.section)
            tryVerify(() => collect(page, "settingsGroupCard", []).length > 0, 3000)
            wait(50) // the section's rows made
            const canvas = Colors.settingsCanvas
            let checked = 0
            const faint = []
            for (const card of collect(page, "settingsGroupCard", [])) {
                const base = over(card.color, card.color.a, canvas)
                for (const entry of textsOnCard(card, card, base, [])) {
                    ++checked
                    const ink = over(entry.item.color, entry.item.color.a, entry.background)
                    const ratio = contrast(ink, entry.background)
                    if (ratio < 2.5)
                        faint.push("'" + entry.item.text + "' " + ratio.toFixed(2))
                }
            }
            verify(checked > 0, "texts on the cards")
            compare(faint.join("; "), "", "texts that vanish on their card")
        } finally {
            ThemeManager.themeMode = mode
        }
    }

    // The login fields sit on a card that is dark in both themes: their
    // outline is the same in both, not the light theme's pale border.
    function test_loginFieldsLookTheSameInBothThemes() {
        const mode = ThemeManager.themeMode
        try {
            const outlines = []
            for (const theme of ["dark", "light"]) {
                ThemeManager.themeMode = theme
                const page = createTemporaryObject(pageComponent, testCase)
                openSection(page, "playback")
                tryVerify(() => findObject(page, "openSubtitlesUsername") !== null, 3000)
                const field = findObject(page, "openSubtitlesUsername")
                outlines.push(String(field.background.border.color))
            }
            compare(outlines[1], outlines[0], "the outline in the light theme")
        } finally {
            ThemeManager.themeMode = mode
        }
    }

    // The two columns fade in and rise 14 into place when the page comes.
    function test_columnsRiseIntoPlaceOnArrival() {
        const page = createTemporaryObject(pageComponent, testCase)
        const row = findObject(page, "settingsMainRow")
        verify(row !== null)
        verify(row.transform[0].y > 0, "still below its place: " + row.transform[0].y)
        verify(row.opacity < 1)
        tryCompare(row.transform[0], "y", 0, 5000)
        tryCompare(row, "opacity", 1, 5000)
    }

    // The PIN sheet's bands, fields and Cancel stand apart from the sheet,
    // and its texts and the toast's message read on what lies under them,
    // in the light theme too (whose surfaces are all white).
    function test_pinSheetAndToastStayReadableInBothThemes_data() {
        return [ { tag: "dark", mode: "dark" }, { tag: "light", mode: "light" } ]
    }

    function test_pinSheetAndToastStayReadableInBothThemes(data) {
        const mode = ThemeManager.themeMode
        ThemeManager.themeMode = data.mode
        try {
            const page = createTemporaryObject(pageComponent, testCase)
            openSection(page, "privacy")
            const toggle = findObject(page, "parentControlToggle")
            if (page.controller.values.parentControlEnabled)
                mouseClick(toggle)
            compare(page.controller.values.parentControlEnabled, false)
            mouseClick(toggle)
            const pin = sheetOf(page, "settingsParentControlSheet")
            tryCompare(pin, "opened", true)
            const part = name => findObject(pin.contentItem, name)
            const sheet = pin.background.color
            const header = part("pinHeader").color
            const footer = part("pinFooter").color
            const field = part("pinEntry").background.color
            const cancel = part("pinCancel")
            const pairs = [
                [ "title on the header", part("pinTitle").color, header, 7 ],
                [ "close button on the header", part("pinClose").color, header, 3 ],
                [ "description on the sheet", part("pinDescription").color, sheet, 3 ],
                [ "placeholder on its field", part("pinEntry").placeholderTextColor, field, 2.5 ],
                [ "typed text on its field", part("pinRepeatEntry").color, field, 7 ],
                [ "Cancel's label on its fill", cancel.textColor, cancel.color, 2.5 ],
                [ "header band on the sheet", header, sheet, 1.1 ],
                [ "footer band on the sheet", footer, sheet, 1.1 ],
                [ "field on the sheet", field, sheet, 1.3 ],
                [ "Cancel on the footer", cancel.color, footer, 1.2 ],
            ]
            const faint = []
            for (const [what, ink, under, least] of pairs) {
                const ratio = contrast(over(ink, ink.a, under), under)
                if (ratio < least)
                    faint.push(what + " " + ratio.toFixed(2))
            }
            compare(faint.join("; "), "", "parts that vanish")
            mouseClick(part("pinClose"))
            tryCompare(pin, "visible", false)
            // The close button left the switch on: off again, as the other
            // cases expect to find it.
            mouseClick(toggle)
            compare(page.controller.values.parentControlEnabled, false)

            // A saved switch shows the confirmation toast.
            openSection(page, "playback")
            mouseClick(findObject(page, "autoPlayToggle"))
            tryCompare(page.controller.toast, "visible", true)
            const message = findObject(page, "toastMessage")
            tryVerify(() => message.visible && message.text === "Settings saved")
            const capsule = message.parent.parent
            compare(contrast(message.color, capsule.color) >= 7, true,
                    "the message on its capsule: " + contrast(message.color, capsule.color).toFixed(2))
            mouseClick(findObject(page, "autoPlayToggle"))
        } finally {
            ThemeManager.themeMode = mode
        }
    }

    function test_opensOnAppearanceAndSwitchesSections() {
        const page = createTemporaryObject(pageComponent, testCase)
        compare(page.controller.selectedSection, "appearance")
        tryVerify(() => findObject(page, "theme_dark") !== null)
        openSection(page, "about")
        tryVerify(() => findObject(page, "versionText") !== null)
        verify(findObject(page, "versionText").text.endsWith("· Linux"))
        // The title column stands 22 after the 76-wide tile.
        const titles = findObject(page, "aboutTitleColumn")
        tryVerify(() => titles.width > 0)
        compare(titles.x, 76 + 22)
        verify(findObject(page, "theme_dark") === null)
    }

    function test_switchesWriteTheWorkingCopyAndShowTheToast() {
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "playback")
        const toggle = findObject(page, "autoPlayToggle")
        verify(toggle !== null)
        const before = page.controller.values.autoPlay
        mouseClick(toggle)
        tryCompare(page.controller.values, "autoPlay", !before)
        compare(toggle.checked, !before)
        tryCompare(page.controller.toast, "visible", true)
        compare(page.controller.toast.message, "Settings saved")

        const size = findObject(page, "size_large")
        reveal(page, size)
        mouseClick(size)
        tryCompare(page.controller.values, "fontSize", "large")
        verify(size.isSelected)
        mouseClick(findObject(page, "size_medium"))
        tryCompare(page.controller.values, "fontSize", "medium")
    }

    function test_theSidebarUpperCasesByTheLanguage() {
        const page = createTemporaryObject(pageComponent, testCase)
        compare(findObject(page, "section_privacy").title, "PRIVACY")
        LocalizationManager.language = "tr"
        // The rows are made anew for the new titles.
        tryVerify(() => findObject(page, "section_privacy") !== null
                        && findObject(page, "section_privacy").title === "GIZLILIK")
        compare(findObject(page, "section_advanced").title, "GELIŞMIŞ")
        compare(page.controller.selectedSection, "appearance", "the language keeps the selection")
    }

    function test_theChangePinRowFollowsTheSwitch() {
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "privacy")
        const toggle = findObject(page, "parentControlToggle")
        const change = findObject(page, "changePinRow")
        verify(toggle !== null && change !== null)
        compare(page.controller.values.parentControlEnabled, false)
        verify(!change.visible)
        mouseClick(toggle)
        tryCompare(page.controller, "showParentControlSheet", true)
        tryCompare(change, "visible", true)
        const pin = sheetOf(page, "settingsParentControlSheet")
        tryCompare(pin, "opened", true)
        mouseClick(findObject(pin.contentItem, "pinClose"))
        tryCompare(pin, "visible", false)
    }

    function test_thePinSheetSavesCancelsAndCloses() {
        const page = createTemporaryObject(pageComponent, testCase)
        const values = page.controller.values
        openSection(page, "privacy")
        const toggle = findObject(page, "parentControlToggle")
        const pin = sheetOf(page, "settingsParentControlSheet")
        verify(pin !== null)

        // The switch opens the sheet; a valid PIN stores protection on.
        mouseClick(toggle)
        tryCompare(pin, "opened", true)
        findObject(pin.contentItem, "pinEntry").text = "1234"
        findObject(pin.contentItem, "pinRepeatEntry").text = "1234"
        mouseClick(findObject(pin.contentItem, "pinSave"))
        tryCompare(pin, "visible", false)
        compare(page.controller.showParentControlSheet, false)
        compare(values.parentControlEnabled, true)
        compare(values.hasPin, true)
        tryCompare(page.controller.toast, "message", "Settings saved")

        // "Change", then Cancel: the stored PIN keeps protecting.
        mouseClick(findObject(page, "changePinButton"))
        tryCompare(pin, "opened", true)
        compare(findObject(pin.contentItem, "pinEntry").text, "", "the sheet never shows the PIN")
        mouseClick(findObject(pin.contentItem, "pinCancel"))
        tryCompare(pin, "visible", false)
        compare(page.controller.showParentControlSheet, false)
        compare(values.parentControlEnabled, true)
        compare(values.hasPin, true)

        // Off drops the PIN; on again asks anew, and the close button
        // leaves the switch on without a PIN.
        mouseClick(toggle)
        compare(values.parentControlEnabled, false)
        compare(values.hasPin, false)
        mouseClick(toggle)
        tryCompare(pin, "opened", true)
        mouseClick(findObject(pin.contentItem, "pinClose"))
        tryCompare(pin, "visible", false)
        compare(page.controller.showParentControlSheet, false)
        compare(values.parentControlEnabled, true)
        compare(values.hasPin, false)

        // Cancel without a stored PIN turns protection off.
        mouseClick(findObject(page, "changePinButton"))
        tryCompare(pin, "opened", true)
        mouseClick(findObject(pin.contentItem, "pinCancel"))
        tryCompare(pin, "visible", false)
        compare(values.parentControlEnabled, false)
    }

    function test_thePlaylistSheetsAddEditAndDelete() {
        const page = createTemporaryObject(pageComponent, testCase)
        const controller = page.controller
        openSection(page, "playlists")
        const before = controller.playlistRows.count

        // Add: the button opens the sheet, its playlist joins the list.
        mouseClick(findObject(page, "addPlaylistButton"))
        const add = sheetOf(page, "settingsAddPlaylistSheet")
        tryCompare(add, "opened", true)
        compare(controller.showAddPlaylistSheet, true)
        type(add, "addName", "Salon")
        type(add, "addServer", "http://panel.example:8080")
        type(add, "addUsername", "demo")
        type(add, "addPassword", "secret")
        mouseClick(findObject(add.contentItem, "addSave"))
        tryCompare(add, "visible", false)
        compare(controller.showAddPlaylistSheet, false)
        compare(controller.playlistRows.count, before + 1)
        compare(controller.toast.message, "Playlist added")
        let row = findObject(page, "playlistRow_" + before)
        verify(row !== null)
        compare(findObject(row, "playlistName").text, "Salon")
        compare(findObject(row, "playlistAddress").text, "http://panel.example:8080")

        // Edit: the pencil opens the sheet on that playlist.
        mouseClick(findObject(row, "editPlaylist"))
        const edit = sheetOf(page, "settingsEditPlaylistSheet")
        tryCompare(edit, "opened", true)
        compare(findObject(edit.contentItem, "editNameInput").text, "Salon")
        type(edit, "editName", "Salon 2")
        mouseClick(findObject(edit.contentItem, "editUpdate"))
        tryCompare(edit, "visible", false)
        verify(!controller.playlistToEdit)
        compare(controller.toast.message, "Playlist updated")
        tryVerify(() => findObject(page, "playlistRow_" + before) !== null
                        && findObject(findObject(page, "playlistRow_" + before), "playlistName").text === "Salon 2")
        compare(controller.playlistRows.count, before + 1)

        // Delete: Cancel keeps it, Delete removes it.
        row = findObject(page, "playlistRow_" + before)
        mouseClick(findObject(row, "deletePlaylist"))
        const remove = sheetOf(page, "settingsDeletePlaylistSheet")
        tryCompare(remove, "opened", true)
        compare(findObject(remove.contentItem, "deleteName").text, "Salon 2")
        mouseClick(findObject(remove.contentItem, "deleteCancel"))
        tryCompare(remove, "visible", false)
        verify(!controller.playlistToDelete)
        compare(controller.playlistRows.count, before + 1)

        mouseClick(findObject(findObject(page, "playlistRow_" + before), "deletePlaylist"))
        tryCompare(remove, "opened", true)
        mouseClick(findObject(remove.contentItem, "deleteConfirm"))
        tryCompare(remove, "visible", false)
        compare(controller.playlistRows.count, before)
        compare(controller.toast.message, "Playlist deleted")
    }

    function test_thePlaylistDataButtonEndsTheRowLikeTheOthers() {
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "advanced")
        const update = findObject(page, "updatePlaylistButton")
        const reset = findObject(page, "resetSettingsButton")
        verify(update !== null && reset !== null)
        tryVerify(() => update.width > 0 && reset.width > 0)
        const rightEdge = item => item.mapToItem(page, item.width, 0).x
        verify(Math.abs(rightEdge(update) - rightEdge(reset)) < 1,
               "update ends at " + rightEdge(update) + ", reset at " + rightEdge(reset))
        const texts = findObject(page, "playlistDataTexts")
        verify(rightEdge(texts) >= update.mapToItem(page, 0, 0).x - 9, "the texts take the room up to the button")
    }

    // The bold and outline switches end their halves of the row: the
    // outline switch at the card's right edge like the menus above it, the
    // bold one 24 before the outline row starts.
    function test_theStyleSwitchesEndTheirRows_data() {
        return [{ tag: "en", language: "en" }, { tag: "tr", language: "tr" }]
    }
    function test_theStyleSwitchesEndTheirRows(data) {
        LocalizationManager.language = data.language
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "playback")
        tryVerify(() => findObject(page, "outlineToggle") !== null)
        const bold = findObject(page, "boldToggle")
        const outline = findObject(page, "outlineToggle")
        const menu = findObject(page, "textColorMenu")
        reveal(page, outline)
        const rightEdge = item => item.mapToItem(page, item.width, 0).x
        verify(Math.abs(rightEdge(outline) - rightEdge(menu)) < 1,
               "the outline switch ends at " + rightEdge(outline) + ", the menu at " + rightEdge(menu))
        const outlineRow = outline.parent
        const rowStart = outlineRow.mapToItem(page, 0, 0).x
        verify(Math.abs(rightEdge(bold) + 24 - rowStart) < 1,
               "the bold switch ends at " + rightEdge(bold) + ", the outline row starts at " + rowStart)
        verify(Math.abs(bold.parent.width - outlineRow.width) <= 1,
               "the halves are " + bold.parent.width + " and " + outlineRow.width + " wide")
        // The card's controls take the palette's accent, the opacity slider
        // as well as the switches.
        compare(bold.tint, Colors.accent500)
        compare(findObject(page, "opacitySlider").tint, Colors.accent500)
    }

    function test_aConfirmationRunsOnlyOnDelete() {
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "advanced")
        mouseClick(findObject(page, "resetSettingsButton"))
        tryCompare(page.controller, "alert", "resetSettings")
        page.controller.dismissAlert()
        compare(page.controller.alert, "")
        compare(page.controller.toast.visible, false)
    }

    // A toggle without a subtitle gives it no line: its title stands level
    // with its icon; one with a subtitle keeps the line under the title.
    function test_aToggleWithoutSubtitleCentresItsTitleOnItsIcon() {
        const row = createTemporaryObject(toggleRowComponent, testCase, { subtitle: "" })
        const icon = findObject(row, "toggleIcon"), title = findObject(row, "toggleTitle")
        const iconCentre = icon.mapToItem(row, 0, icon.height / 2).y
        const titleCentre = title.mapToItem(row, 0, title.height / 2).y
        verify(Math.abs(iconCentre - titleCentre) <= 1, "title centre " + titleCentre + ", icon centre " + iconCentre)
        verify(!findObject(row, "toggleSubtitle").visible)

        row.subtitle = "Thicker letters"
        const subtitle = findObject(row, "toggleSubtitle")
        tryVerify(() => subtitle.visible && subtitle.mapToItem(row, 0, 0).y >= title.mapToItem(row, 0, title.height).y)
        verify(title.mapToItem(row, 0, title.height / 2).y < icon.mapToItem(row, 0, icon.height / 2).y - 4,
               "with a subtitle the title stands above the icon's centre")
    }

    // The about tile's play symbol is filled with its gradient: violet at
    // its top-leading end, towards cyan at its trailing tip, never one flat
    // blue.
    function test_theAboutTilesSymbolHasItsGradient() {
        const page = createTemporaryObject(aboutTileComponent, testCase)
        const symbol = findObject(page.tile, "aboutTileSymbol")
        tryVerify(() => symbol.available)
        waitForRendering(page)
        const image = grabImage(page)
        const origin = symbol.mapToItem(page, 0, 0)
        // The symbol's pixels: those far brighter than the tile.
        let leftmost = null, rightmost = null
        for (let x = Math.floor(origin.x); x < origin.x + symbol.width; ++x) {
            for (let y = Math.floor(origin.y); y < origin.y + symbol.height; ++y) {
                const p = image.pixel(x, y)
                if (p.r + p.g + p.b < 1.0)
                    continue
                if (!leftmost || x < leftmost.x)
                    leftmost = { x: x, y: y, p: p }
                if (!rightmost || x > rightmost.x)
                    rightmost = { x: x, y: y, p: p }
            }
        }
        verify(leftmost && rightmost && rightmost.x - leftmost.x > 10, "the symbol is drawn")
        // Against the blue of each pixel (the edges are dimmed by their
        // smoothing): more red at the leading end, more green at the tip.
        const seen = leftmost.p + " at the leading end, " + rightmost.p + " at the tip"
        verify(leftmost.p.r / leftmost.p.b > rightmost.p.r / rightmost.p.b + 0.05, "more violet at the leading end: " + seen)
        verify(rightmost.p.g / rightmost.p.b > leftmost.p.g / leftmost.p.b + 0.05, "more cyan at the tip: " + seen)
    }
}
