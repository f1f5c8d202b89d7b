import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Home

// The playlist sheets and the PIN sheet, driven through their views.
TestCase {
    id: testCase
    name: "Home"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    // An add sheet whose presenter keeps what it is given (and answers
    // with `accepts`).
    Component {
        id: addComponent
        AddPlaylistSheet {
            property int takenCount: 0
            property var lastTaken: null
            property bool accepts: true
            saveAction: playlist => {
                lastTaken = playlist
                ++takenCount
                return accepts
            }
        }
    }
    Component { id: editComponent; EditPlaylistSheet {} }
    Component { id: deleteComponent; PlaylistDeleteSheet {} }
    Component { id: pinComponent; ParentControlSheet {} }
    Component {
        id: personComponent
        PersonDetailView { width: 1280; height: 800; personId: 1; initialProfilePath: "" }
    }
    // A page that scrolls a long filmography below 600 of other content.
    Component {
        id: filmPageComponent
        Flickable {
            id: filmPage
            property alias grid: grid
            width: 1280
            height: 800
            contentHeight: 600 + grid.height
            ListModel { id: films }
            PersonFilmGrid {
                id: grid
                y: 600
                viewport: filmPage
                columns: 6
                columnWidth: 150
                model: films
            }
            Component.onCompleted: {
                for (let i = 0; i < 300; ++i)
                    films.append({ title: "Film " + i, year: "2001", roleLine: "ROLE", artworkUrl: "" })
            }
        }
    }
    Component {
        id: statCardComponent
        PlaylistHeroStatCard { width: 400; icon: "tv"; title: "CHANNELS"; valueText: "12.345" }
    }
    Component {
        id: countRowComponent
        LoadingCountRow { width: 600 }
    }
    Component {
        id: settingsComponent
        QtObject {
            property string parentControlPin: "0000"
            property bool parentControlEnabled: false
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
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

    function type(sheet, fieldName, value) {
        const input = findObject(sheet.contentItem, fieldName + "Input")
        verify(input !== null, fieldName)
        input.text = value
    }

    // A new account playlist, made through the add sheet.
    function addAccount(name) {
        const sheet = createTemporaryObject(addComponent, testCase)
        sheet.open()
        tryCompare(sheet, "opened", true)
        type(sheet, "addName", name)
        type(sheet, "addServer", "http://panel.example:8080")
        type(sheet, "addUsername", "demo")
        type(sheet, "addPassword", "secret")
        mouseClick(findObject(sheet.contentItem, "addSave"))
        compare(sheet.takenCount, 1)
        tryCompare(sheet, "visible", false)
        return sheet.lastTaken
    }

    // A presenter that does not store the playlist, or whose action fails
    // on the way (a name that no longer leads to it), has not added it: the
    // sheet stays open with the form as typed and says so.
    function test_addSheetStaysOpenWhenThePresenterDoesNotStore_data() {
        return [
            { tag: "refuses", action: playlist => false, warning: null },
            { tag: "throws", action: playlist => undefined.addPlaylist(playlist),
              warning: /tst_Home\.qml:\d+: TypeError: Cannot call method 'addPlaylist' of undefined/ },
            { tag: "answers nothing", action: playlist => {}, warning: null },
            { tag: "no action", action: null, warning: /no save action/ },
        ]
    }
    function test_addSheetStaysOpenWhenThePresenterDoesNotStore(data) {
        const sheet = createTemporaryObject(addComponent, testCase, { saveAction: data.action })
        sheet.open()
        tryCompare(sheet, "opened", true)
        type(sheet, "addName", "Salon")
        type(sheet, "addServer", "http://panel.example:8080")
        type(sheet, "addUsername", "demo")
        type(sheet, "addPassword", "secret")
        if (data.warning)
            ignoreWarning(data.warning)
        mouseClick(findObject(sheet.contentItem, "addSave"))
        verify(sheet.visible, "the sheet stays open")
        verify(sheet.controller.hasError)
        compare(sheet.controller.errorMessage, "Unknown error")
        compare(findObject(sheet.contentItem, "addNameInput").text, "Salon")
    }

    function test_addSheetSavesOnlyACompleteForm() {
        const sheet = createTemporaryObject(addComponent, testCase)
        sheet.open()
        tryCompare(sheet, "opened", true)
        compare(sheet.height, 640)
        const save = findObject(sheet.contentItem, "addSave")
        verify(save.isDisabled)
        mouseClick(save)
        compare(sheet.takenCount, 0)

        mouseClick(findObject(sheet.contentItem, "typeM3U"))
        compare(sheet.controller.selectedType, "m3u")
        compare(sheet.height, 548)
        verify(findObject(sheet.contentItem, "addM3UURL").visible)
        verify(!findObject(sheet.contentItem, "addServer").visible)
        wait(50) // the sheet takes its new height
        mouseClick(findObject(sheet.contentItem, "typeXtream"))
        tryCompare(sheet.controller, "selectedType", "xtreamCodes")

        type(sheet, "addName", "Ev")
        type(sheet, "addServer", "panel:8080")
        type(sheet, "addUsername", "demo")
        verify(save.isDisabled)
        type(sheet, "addPassword", "   ")
        verify(!save.isDisabled)
        mouseClick(save)
        compare(sheet.takenCount, 1)
        tryCompare(sheet, "visible", false)

        // The next opening starts empty.
        sheet.open()
        tryCompare(sheet, "opened", true)
        compare(findObject(sheet.contentItem, "addNameInput").text, "")
    }

    function test_editSheetPrefillsAndUpdates() {
        const playlist = addAccount("Salon")
        const sheet = createTemporaryObject(editComponent, testCase)
        const saved = createTemporaryObject(spyComponent, testCase, { target: sheet, signalName: "saved" })
        sheet.openFor(playlist)
        tryCompare(sheet, "opened", true)
        compare(sheet.height, 590)
        compare(findObject(sheet.contentItem, "editNameInput").text, "Salon")
        compare(findObject(sheet.contentItem, "sheetSubtitle").text, "Salon")
        type(sheet, "editName", "Salon 2")
        compare(findObject(sheet.contentItem, "sheetSubtitle").text, "Salon", "the header keeps the opened name")
        type(sheet, "editUsername", " ")
        verify(findObject(sheet.contentItem, "editUpdate").isDisabled)
        type(sheet, "editUsername", "bob")
        mouseClick(findObject(sheet.contentItem, "editUpdate"))
        compare(saved.count, 1)
        tryCompare(sheet, "visible", false)
    }

    function test_deleteSheetConfirmsOnce() {
        const playlist = addAccount("Ofis")
        const sheet = createTemporaryObject(deleteComponent, testCase)
        const confirmed = createTemporaryObject(spyComponent, testCase, { target: sheet, signalName: "deleteConfirmed" })
        sheet.openFor(playlist)
        tryCompare(sheet, "opened", true)
        compare(findObject(sheet.contentItem, "sheetSubtitle").text,
                "'Ofis' playlist will be deleted. This action cannot be undone.")
        compare(findObject(sheet.contentItem, "deleteSource").text, "http://panel.example:8080")
        mouseClick(findObject(sheet.contentItem, "deleteCancel"))
        tryCompare(sheet, "visible", false)
        compare(confirmed.count, 0)

        sheet.openFor(playlist)
        tryCompare(sheet, "opened", true)
        mouseClick(findObject(sheet.contentItem, "deleteConfirm"))
        compare(confirmed.count, 1)
        tryCompare(sheet, "visible", false)
    }

    // The name and the type badge beside it stand apart from the first
    // opening on, for a short name and for one that has to elide.
    function test_deleteSheetBadgeStandsBesideTheName_data() {
        return [
            { tag: "short", name: "Ev" },
            { tag: "long", name: "Salondaki büyük televizyon için yedek sunucu hesabı numara iki" },
        ]
    }
    function test_deleteSheetBadgeStandsBesideTheName(data) {
        const playlist = addAccount(data.name)
        const sheet = createTemporaryObject(deleteComponent, testCase)
        sheet.openFor(playlist)
        tryCompare(sheet, "opened", true)
        const name = findObject(sheet.contentItem, "deleteName")
        const badge = findObject(sheet.contentItem, "deleteTypeBadge")
        const summary = name.parent.parent.parent
        const nameBox = name.mapToItem(summary, 0, 0, name.width, name.height)
        const badgeBox = badge.mapToItem(summary, 0, 0, badge.width, badge.height)
        verify(name.width > 0, "the name is drawn: " + name.width)
        verify(nameBox.x + nameBox.width <= badgeBox.x,
               "name ends at " + (nameBox.x + nameBox.width) + ", badge starts at " + badgeBox.x)
        verify(badgeBox.x + badgeBox.width <= summary.width,
               "badge ends at " + (badgeBox.x + badgeBox.width) + " in a row of " + summary.width)
        if (data.tag === "short")
            compare(name.width, name.implicitWidth, "a short name is not cut")
        else
            verify(name.truncated, "a long name elides")
    }

    // The sheet's tint runs from its top-left to its bottom-right corner
    // inside the panel's round corners: it changes along the top edge (a
    // top-to-bottom wash would not) and leaves the corners' outside clear.
    function test_sheetTintRunsCornerToCornerInTheRoundCorners() {
        const sheet = createTemporaryObject(deleteComponent, testCase)
        sheet.open()
        tryCompare(sheet, "opened", true)
        const wash = findObject(sheet.contentItem, "modalWash")
        // Only the panel's fill and the tint are looked at.
        for (let i = 0; i < wash.parent.children.length; ++i)
            if (wash.parent.children[i] !== wash)
                wash.parent.children[i].visible = false
        sheet.contentItem.children[sheet.contentItem.children.length - 1].visible = false
        tryCompare(sheet.contentItem, "opacity", 1, 5000)
        waitForRendering(wash)
        // The sheet lies in the window's overlay: the window is grabbed.
        const image = grabImage(testCase)
        const origin = wash.mapToItem(testCase, 0, 0)
        const w = wash.width, h = wash.height
        const pixel = (x, y) => image.pixel(origin.x + x, origin.y + y)
        // How far the tint at a point stands from the bottom-right corner's.
        const far = pixel(w - 30, h - 30)
        const apart = (x, y) => {
            const p = pixel(x, y)
            return Math.abs(p.r - far.r) + Math.abs(p.g - far.g) + Math.abs(p.b - far.b)
        }
        const topLeft = apart(30, 30), topRight = apart(w - 30, 30), bottomLeft = apart(30, h - 30)
        verify(topLeft - topRight > 12 / 255, "along the top edge the tint goes from " + topLeft + " to " + topRight)
        verify(topRight < 0.75 * topLeft && bottomLeft < 0.75 * topLeft,
               "the other two corners lie between: " + topRight + ", " + bottomLeft + " (top-left " + topLeft + ")")
        // Outside the round corner only the dimmed window shows.
        const outside = pixel(1, 1), inside = pixel(22, 22)
        verify(Math.abs(outside.g - inside.g) > 8 / 255, "the corner's outside " + outside + " differs from " + inside)
    }

    function collect(item, name, found) {
        if (item.objectName === name)
            found.push(item)
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i)
            collect(children[i], name, found)
        return found
    }

    // The bars grow one after the other: with the stagger held long, the
    // first has grown to its 18 while the others still wait at 8.
    function test_statCardBarsGrowInTurn() {
        const card = createTemporaryObject(statCardComponent, testCase, { delay: 0, barStagger: 600 })
        const bars = collect(card, "statBar", [])
        compare(bars.length, 4)
        tryCompare(bars[0], "width", 18, 5000)
        for (let i = 1; i < 4; ++i)
            compare(bars[i].width, 8, "bar " + i + " waits its turn")
        tryCompare(card, "isPresented", true, 5000)
        // The count is drawn with rolling, equal-width digits.
        const value = findObject(card, "statValue")
        compare(value.text, "12.345")
        compare(collect(value, "rollingPlace", []).filter(p => p.visible).length, 6)
    }

    // A number too wide for its card shrinks (down to 0.65) and stays clear
    // of the bars beside it: a third of the dashboard at 1280 is 380 wide.
    function test_statCardNumberShrinksBesideItsBars_data() {
        return [
            { tag: "150,000 films", text: "150,000", width: 380, shrinks: true },
            { tag: "room enough", text: "45,000", width: 420, shrinks: false }
        ]
    }
    function test_statCardNumberShrinksBesideItsBars(data) {
        const card = createTemporaryObject(statCardComponent, testCase,
                                           { width: data.width, valueText: data.text, barStagger: 0 })
        const bars = collect(card, "statBar", [])
        tryCompare(bars[3], "width", 48, 5000)
        const value = findObject(card, "statValue")
        const places = findObject(value, "rollingNumberPlaces")
        tryVerify(() => places.width > 0)
        const numberRight = places.mapToItem(card, places.width, 0).x
        const barsLeft = bars[3].mapToItem(card, 0, 0).x
        verify(numberRight <= barsLeft, "the number ends at " + numberRight + ", the bars start at " + barsLeft)
        verify(value.fontScale >= 0.65, "scale " + value.fontScale)
        compare(value.fontScale < 1, data.shrinks, "scale " + value.fontScale)
    }

    // A load brings the channels first and then, while the channels' item
    // is still coming, the films and the series together. Every kind with
    // a count ends shown, whole, with its number, and the shown items stand
    // 24 apart, centred in the row; a kind without any takes no place.
    function test_loadingCountsEndShownAndCentred_data() {
        return [
            { tag: "all three kinds", counts: [450, 1500, 200] },
            { tag: "no series", counts: [450, 1500, 0] },
            { tag: "films only", counts: [0, 1500, 0] },
        ]
    }
    function test_loadingCountsEndShownAndCentred(data) {
        const row = createTemporaryObject(countRowComponent, testCase)
        const items = ["loadingChannels", "loadingMovies", "loadingSeries"].map(name => findObject(row, name))
        for (const item of items)
            verify(item !== null && !item.visible, "nothing shows before a count")

        const first = data.counts.findIndex(count => count > 0)
        const arrive = index => {
            if (index === 0) row.channelCount = data.counts[0]
            else if (index === 1) row.movieCount = data.counts[1]
            else row.seriesCount = data.counts[2]
        }
        arrive(first)
        // It grows from nothing, alone.
        tryVerify(() => items[first].visible && items[first].scale < 1, 5000, "the first count comes in")
        for (let i = first + 1; i < 3; ++i)
            arrive(i)

        const shown = items.filter((item, i) => data.counts[i] > 0)
        for (let i = 0; i < 3; ++i) {
            if (data.counts[i] === 0) {
                verify(!items[i].visible, items[i].objectName + " has no count and stays away")
                continue
            }
            tryCompare(items[i], "opacity", 1, 10000, items[i].objectName)
            tryCompare(items[i], "scale", 1, 10000, items[i].objectName)
            verify(items[i].visible)
            compare(findObject(items[i], "statCount").text, String(data.counts[i]))
        }
        // Side by side, 24 apart, as much room left of them as right.
        const spread = () => {
            const boxes = shown.map(item => item.mapToItem(row, 0, 0, item.width, item.height))
            const last = boxes[boxes.length - 1]
            let gaps = []
            for (let i = 1; i < boxes.length; ++i)
                gaps.push(boxes[i].x - (boxes[i - 1].x + boxes[i - 1].width))
            return { left: boxes[0].x, right: row.width - (last.x + last.width), gaps: gaps }
        }
        let last = null
        tryVerify(() => {
            last = spread()
            return Math.abs(last.left - last.right) < 0.5 && last.gaps.every(gap => Math.abs(gap - 24) < 0.5)
        }, 10000, "the shown items stand centred, 24 apart")
        verify(last.left > 0, "room on both sides: " + JSON.stringify(last))
        const width = shown.reduce((sum, item) => sum + item.width, 0) + 24 * (shown.length - 1)
        fuzzyCompare(row.implicitWidth, width, 0.5, "the row is as wide as its shown items")
    }

    // The page's content fades in and rises 14 into place when it comes.
    function test_personPageRisesIntoPlace() {
        const page = createTemporaryObject(personComponent, testCase, { initialName: "Ada Lovelace" })
        const content = findObject(page, "personContent")
        verify(content.transform[0].y > 0, "rises into place: " + content.transform[0].y)
        tryCompare(content.transform[0], "y", 0, 5000)
        tryCompare(content, "opacity", 1, 5000)
    }

    // The TMDB button stands 22 below the name however long the name is:
    // a name shrunk to fit leaves no room above the button. One page shows
    // each name in turn.
    function test_personNameLeavesNoGapAboveTheLink() {
        const page = createTemporaryObject(personComponent, testCase, { initialName: "Ada Lovelace" })
        const name = findObject(page, "personName")
        const link = findObject(page, "tmdbLink")
        tryCompare(findObject(page, "personContent").transform[0], "y", 0, 5000)
        for (const [tag, text] of [["short", "Ada Lovelace"],
                                   ["long", "Maximilian Alexander Konstantin von Hohenberg-Wittelsbach"],
                                   ["long turkish", "Şükrü Özdemirciğiloğulları Çağlayangüneşoğlu İğdeliöğüt"],
                                   ["short again", "Ada Lovelace"]]) {
            page.initialName = text
            tryCompare(name, "text", text)
            if (link.parent.forceLayout)
                link.parent.forceLayout()
            const nameBottom = name.mapToItem(page, 0, 0).y + name.contentHeight
            const gap = link.mapToItem(page, 0, 0).y - nameBottom
            verify(gap >= 20 && gap <= 24, tag + ": the button stands " + gap + " below the name's last line ("
                + name.lineCount + " lines of " + name.contentHeight + ")")
            verify(name.contentWidth <= name.width + 0.5, tag + ": the name stays in its column: " + name.contentWidth)
        }
    }

    function madeFilms(grid) {
        const made = []
        for (let i = 0; i < grid.contentItem.children.length; ++i) {
            const child = grid.contentItem.children[i]
            if (child.objectName.startsWith("personFilm_") && child.visible)
                made.push(Number(child.objectName.slice("personFilm_".length)))
        }
        return made.sort((a, b) => a - b)
    }

    // The films stand 14 apart in their row and 22 between rows; of a long
    // filmography only the rows near what the page shows are made, also
    // once the page has scrolled to its end.
    function test_personFilmGridIsLazyWithItsSpacing() {
        const page = createTemporaryObject(filmPageComponent, testCase)
        const grid = page.grid
        tryCompare(grid, "count", 300)
        tryVerify(() => findObject(grid.contentItem, "personFilm_6") !== null, 5000,
                  "made: " + madeFilms(grid) + " from " + grid.madeFrom + " to " + grid.madeTo + " of " + grid.height)
        const first = findObject(grid.contentItem, "personFilm_0")
        const second = findObject(grid.contentItem, "personFilm_1")
        const below = findObject(grid.contentItem, "personFilm_6")
        verify(first && second && below, "the first rows are made")
        compare(second.x - (first.x + first.width), 14)
        compare(first.height, grid.tileHeight)
        compare(below.y - (first.y + first.height), 22)
        compare(grid.height, 50 * (grid.tileHeight + 22) - 22)

        let made = madeFilms(grid)
        verify(made.length > 0 && made.length < 120, "made at the top: " + made.length)
        compare(made[0], 0)

        page.contentY = page.contentHeight - page.height
        tryVerify(() => madeFilms(grid).indexOf(299) >= 0, 5000, "the last film is made at the end")
        made = madeFilms(grid)
        verify(made.length < 120, "made at the end: " + made.length)
        verify(made.indexOf(0) < 0, "the first rows are let go")
    }

    function test_pinSheetWritesTheSettings() {
        const settings = createTemporaryObject(settingsComponent, testCase)
        const sheet = createTemporaryObject(pinComponent, testCase, { settings: settings })
        const saved = createTemporaryObject(spyComponent, testCase, { target: sheet, signalName: "saved" })
        sheet.open()
        tryCompare(sheet, "opened", true)
        findObject(sheet.contentItem, "pinEntry").text = "1234"
        findObject(sheet.contentItem, "pinRepeatEntry").text = "1235"
        verify(!findObject(sheet.contentItem, "pinSave").enabled)
        findObject(sheet.contentItem, "pinRepeatEntry").text = "1234"
        verify(findObject(sheet.contentItem, "pinSave").enabled)
        mouseClick(findObject(sheet.contentItem, "pinSave"))
        compare(settings.parentControlPin, "1234")
        compare(settings.parentControlEnabled, true)
        compare(saved.count, 1)
        tryCompare(sheet, "visible", false)

        sheet.open()
        tryCompare(sheet, "opened", true)
        compare(findObject(sheet.contentItem, "pinEntry").text, "", "every opening starts empty")
        mouseClick(findObject(sheet.contentItem, "pinCancel"))
        compare(settings.parentControlEnabled, false)
        compare(settings.parentControlPin, "1234")
    }
}
