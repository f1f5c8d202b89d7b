import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Lists

// The add-to-list sheet and the list editor, driven through their views.
TestCase {
    id: testCase
    name: "Lists"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: bandComponent
        Rectangle {
            readonly property Item band: band
            width: 300
            height: band.height
            color: "#FF00FF"
            ListsButtonBand { id: band; width: 300 }
        }
    }
    Component {
        id: sheetComponent
        MacAddToListSheet {}
    }

    Component {
        id: listsViewComponent
        MacListsView { width: 1280; height: 800 }
    }

    Component {
        id: statCardComponent
        ListsStatCard {}
    }

    Component {
        id: fieldComponent
        ListsField { objectName: "field" }
    }

    Component {
        id: sheetControllerComponent
        MacAddToListSheetController {}
    }

    Component {
        id: listsControllerComponent
        MacListsController {}
    }

    Component {
        id: detailComponent
        ListDetail {}
    }

    Component {
        id: screenComponent
        MacListsView { width: testCase.width; height: testCase.height }
    }

    Component {
        id: posterTileComponent
        ListPosterTile {
            missingIcon: "film"
            missingTitle: "Movie not found"
            fallbackIcon: "film.fill"
            badge: "MOVIE"
        }
    }

    // The list detail, made directly or, as the lists screen makes it, in an
    // asynchronous loader.
    Component {
        id: loadedDetailComponent
        Loader {
            id: loader
            property MacListsController controller
            asynchronous: true
            sourceComponent: ListDetail { controller: loader.controller }
        }
    }

    // Lists a test made, taken out of the shared store after it.
    property var madeLists: []

    function init() {
        LocalizationManager.language = "en"
    }

    function cleanup() {
        const controller = createTemporaryObject(listsControllerComponent, testCase)
        for (const id of madeLists) {
            controller.selectList(id)
            if (controller.selectedListId !== id)
                continue
            controller.askDeleteSelectedList()
            controller.confirmDelete()
        }
        madeLists = []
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

    // The rail and the detail fade in and rise 14 into place on arrival.
    function test_mainRowRisesIntoPlaceOnArrival() {
        const screen = createTemporaryObject(screenComponent, testCase)
        const row = findObject(screen, "listsMainRow")
        verify(row !== null)
        verify(row.transform[0].y > 0, "still below its place: " + row.transform[0].y)
        tryCompare(row.transform[0], "y", 0, 5000)
        tryCompare(row, "opacity", 1, 5000)
    }

    function test_sheetCreatesAListHoldingTheItemAndToggles() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        sheet.openForMovie(4711, "Heat")
        tryCompare(sheet, "opened", true)
        const rows = findObject(sheet.contentItem, "addToListRows")
        verify(rows !== null)
        const before = rows.count

        mouseClick(findObject(sheet.contentItem, "addToListNewList"))
        tryVerify(() => findObject(sheet.contentItem, "listEditorNameInput") !== null)
        const name = findObject(sheet.contentItem, "listEditorNameInput")
        const save = findObject(sheet.contentItem, "listEditorSave")
        // The editor is 500 wide, centred on the panel.
        const editor = findObject(sheet.contentItem, "addToListEditor")
        compare(editor.width, 500)
        compare(editor.item.width, 500)
        fuzzyCompare(editor.x + editor.width / 2, editor.parent.width / 2, 0.5)
        // Blanks only: Save stays off and a click makes nothing.
        name.text = "   "
        verify(!save.enabled)
        mouseClick(save)
        compare(rows.count, before)
        verify(findObject(sheet.contentItem, "listEditorNameInput") !== null,
               "a click on the disabled Save closed the sheet's editor")

        name.text = "  Crime  "
        verify(save.enabled)
        mouseClick(save)
        tryCompare(rows, "count", before + 1)
        tryVerify(() => findObject(sheet.contentItem, "listEditorNameInput") === null)

        // The new list is first and already holds the film.
        tryVerify(() => rows.height > 0 && rows.itemAtIndex(0) !== null && rows.itemAtIndex(0).width > 0)
        const row = rows.itemAtIndex(0)
        compare(row.name, "Crime")
        verify(row.isMember)
        compare(row.itemCount, 1)
        compare(row.itemCountText, "1 item")
        LocalizationManager.language = "tr"
        tryCompare(row, "itemCountText", "1 içerik")
        LocalizationManager.language = "en"
        tryCompare(row, "itemCountText", "1 item")

        mouseClick(row)
        tryCompare(row, "isMember", false)
        compare(row.itemCount, 0)
        mouseClick(row)
        tryCompare(row, "isMember", true)
    }

    // A click inside a panel that no control takes (a disabled Save, a
    // text, an empty part) leaves the panel as it is; only its buttons and
    // the veil around it end it.
    function test_panelsEndOnlyByTheirButtonsOrTheVeil() {
        const view = createTemporaryObject(listsViewComponent, testCase)
        const controller = view.controller
        controller.startNewList()
        tryVerify(() => findObject(view, "listEditorNameInput") !== null)
        const name = findObject(view, "listEditorNameInput")
        const save = findObject(view, "listEditorSave")
        const editorPanel = findObject(view, "listsPanelSurface").parent
        name.text = "   "
        verify(!save.enabled)
        mouseClick(save)
        verify(controller.editor !== null, "a click on the disabled Save cancelled the editor")
        name.text = "Weekend"
        mouseClick(editorPanel, 6, editorPanel.height / 2) // the margin left of the fields
        mouseClick(findObject(view, "listEditorNameCaption"))
        verify(controller.editor !== null, "a click on the panel itself cancelled the editor")
        compare(findObject(view, "listEditorNameInput").text, "Weekend")

        mouseClick(view, 8, 8) // the veil
        tryCompare(controller, "editor", null)

        // A list to delete, made through the editor.
        controller.startNewList()
        tryVerify(() => findObject(view, "listEditorNameInput") !== null)
        findObject(view, "listEditorNameInput").text = "Doomed"
        mouseClick(findObject(view, "listEditorSave"))
        tryCompare(controller, "editor", null)
        tryCompare(controller, "selectedName", "Doomed")
        madeLists.push(controller.selectedListId)

        controller.askDeleteSelectedList()
        tryVerify(() => findObject(view, "listDeleteMessage") !== null)
        verify(findObject(view, "listDeleteCount").text.startsWith("0 items will be removed"))
        compare(findObject(view, "listsRailCount").text, controller.listCountText)
        mouseClick(findObject(view, "listDeleteMessage"))
        const confirmationPanel = findObject(view, "listDeleteMessage").parent
        mouseClick(confirmationPanel, confirmationPanel.width - 4, 4)
        verify(controller.isDeleting, "a click on the confirmation's message cancelled it")
        mouseClick(view, 8, 8) // the veil
        tryCompare(controller, "isDeleting", false)
        compare(controller.selectedName, "Doomed")
    }

    function test_sheetFollowsTheLanguage() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        sheet.openForChannel("c1", "News")
        tryCompare(sheet, "opened", true)
        const done = findObject(sheet.contentItem, "addToListDone")
        verify(done !== null)
        LocalizationManager.language = "tr"
        compare(done.text, "Bitti")
        LocalizationManager.language = "en"
        compare(done.text, "Done")
        mouseClick(done)
        tryCompare(sheet, "opened", false)
    }

    // Captions are upper-cased by one rule in both languages: "i" is "I" in
    // Turkish too ("FILM", not "FİLM").
    function test_captionsAreUpperCasedByTheLanguage_data() {
        return [
            { tag: "tr film", language: "tr", text: "Film", expected: "FILM" },
            { tag: "tr dotless", language: "tr", text: "Liste Adı", expected: "LISTE ADI" },
            { tag: "en film", language: "en", text: "Film", expected: "FILM" },
            { tag: "en name", language: "en", text: "List Name", expected: "LIST NAME" },
        ]
    }

    function test_captionsAreUpperCasedByTheLanguage(data) {
        LocalizationManager.language = data.language
        const card = createTemporaryObject(statCardComponent, testCase, { title: data.text, value: 0 })
        compare(findObject(card, "statCardTitle").text, data.expected)
        const field = createTemporaryObject(fieldComponent, testCase, { label: data.text })
        compare(findObject(field, "fieldCaption").text, data.expected)
    }

    function itemsNamed(item, name, found) {
        if (item.objectName === name)
            found.push(item)
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i)
            itemsNamed(children[i], name, found)
        return found
    }

    function tileOf(root, name, index) {
        return itemsNamed(root, name, []).find(tile => tile.visible && tile.index === index) ?? null
    }

    function cellOf(grid, tile) {
        verify(tile !== null)
        return tile.mapToItem(grid, 0, 0)
    }

    // A new list, shown first, of `films` films and `channels` channels; none
    // is in a playlist, so every tile is a "not found" one.
    function makeList(name, films, channels) {
        const sheet = createTemporaryObject(sheetControllerComponent, testCase)
        sheet.setMovie(1, "Film 1")
        sheet.startNewList()
        sheet.editor.name = name
        sheet.editor.save()
        const controller = createTemporaryObject(listsControllerComponent, testCase)
        controller.appear()
        compare(controller.selectedName, name)
        const id = controller.selectedListId
        madeLists = madeLists.concat([id])
        for (let i = 2; i <= films; ++i) {
            sheet.setMovie(i, "Film " + i)
            sheet.toggle(id)
        }
        for (let i = 1; i <= channels; ++i) {
            sheet.setChannel("channel-" + i, "Channel " + i)
            sheet.toggle(id)
        }
        compare(controller.selectedMovieCount, films)
        compare(controller.selectedChannelCount, channels)
        return controller
    }

    // Every section lays out the columns its width fits: the grid's cells
    // follow the section's count, whatever the width's rounding, and a
    // detail made across frames lays out as one made at once.
    function test_sectionGridsHoldTheColumnsTheirWidthFits_data() {
        return [
            { tag: "1280 window", width: 979, films: 6, channels: 2, loaded: false },
            { tag: "1280 window, loaded across frames", width: 979, films: 6, channels: 2, loaded: true },
            { tag: "7 columns whose sum rounds down", width: 1084, films: 7, channels: 3, loaded: false },
            { tag: "7 columns whose sum rounds down, loaded across frames", width: 1203, films: 7, channels: 3, loaded: true },
            { tag: "narrow, smaller padding", width: 500, films: 3, channels: 1, loaded: true },
        ]
    }

    function test_sectionGridsHoldTheColumnsTheirWidthFits(data) {
        const controller = makeList("Grid " + data.tag, 30, 4)
        let detail
        if (data.loaded) {
            const loader = createTemporaryObject(loadedDetailComponent, testCase,
                                                 { controller: controller, width: data.width, height: 800 })
            tryVerify(() => loader.status === Loader.Ready, 5000)
            detail = loader.item
        } else {
            detail = createTemporaryObject(detailComponent, testCase,
                                           { controller: controller, width: data.width, height: 800 })
        }
        const grids = () => itemsNamed(detail, "listSectionGrid", [])
        const made = (root, name, indexes) => indexes.every(i => tileOf(root, name, i) !== null)
        tryVerify(() => made(detail, "listMovieTile", [0, data.films - 1, data.films]), 5000)
        const filmGrid = grids()[0]
        const first = cellOf(filmGrid, tileOf(detail, "listMovieTile", 0))
        const lastOfFirstRow = cellOf(filmGrid, tileOf(detail, "listMovieTile", data.films - 1))
        const firstOfSecondRow = cellOf(filmGrid, tileOf(detail, "listMovieTile", data.films))
        compare(lastOfFirstRow.y, 0)
        fuzzyCompare(lastOfFirstRow.x - first.x, (data.films - 1) * filmGrid.cellWidth, 0.01)
        // The last column ends inside the section.
        verify(lastOfFirstRow.x + filmGrid.cellWidth - 16 <= filmGrid.width + 0.01)
        compare(firstOfSecondRow.x, first.x)
        fuzzyCompare(firstOfSecondRow.y, filmGrid.cellHeight, 0.01)
        // The grid is as tall as its rows and the gaps between them, so the
        // next section starts the column's spacing below the last film, with
        // no row gap added after it.
        const filmRows = Math.ceil(30 / data.films)
        fuzzyCompare(filmGrid.height, filmRows * filmGrid.cellHeight - 22, 0.01)
        const seriesSection = grids()[1].parent
        const filmsBottom = filmGrid.mapToItem(detail.contentItem, 0, filmGrid.height).y
        fuzzyCompare(seriesSection.mapToItem(detail.contentItem, 0, 0).y - filmsBottom, 30, 0.5)

        detail.contentY = detail.contentHeight - detail.height
        const channelGrid = grids()[2]
        tryVerify(() => made(channelGrid, "listChannelTile", [0, 1, 3]), 5000)
        const firstChannel = cellOf(channelGrid, tileOf(channelGrid, "listChannelTile", 0))
        const secondChannel = cellOf(channelGrid, tileOf(channelGrid, "listChannelTile", 1))
        if (data.channels > 1) {
            compare(secondChannel.y, 0)
            fuzzyCompare(secondChannel.x - firstChannel.x, channelGrid.cellWidth, 0.01)
        } else {
            compare(secondChannel.x, firstChannel.x)
            fuzzyCompare(secondChannel.y, channelGrid.cellHeight, 0.01)
        }
        fuzzyCompare(channelGrid.height, Math.ceil(4 / data.channels) * channelGrid.cellHeight - 12, 0.01)
        // The page ends 132 points below the last row of channels.
        const channelBottom = channelGrid.mapToItem(detail.contentItem, 0, channelGrid.height).y
        fuzzyCompare(detail.contentHeight, channelBottom + 132, 1)
        // Gone before its controller.
        const shown = data.loaded ? detail.parent : detail
        shown.destroy()
        wait(0)
    }

    // The top-right corner of a poster: the remove button 8 points in, over
    // the artwork; a "not found" poster also shows its kind's icon at its
    // natural size in the corner itself, under the button, and the button
    // has neither a border nor a tooltip there.
    function test_posterCornerHoldsTheRemoveButtonOverTheMissingIcon_data() {
        return [
            { tag: "found", found: true },
            { tag: "not found", found: false },
        ]
    }

    function test_posterCornerHoldsTheRemoveButtonOverTheMissingIcon(data) {
        const entry = { row: 0, key: "7", found: data.found, title: "Film 7", subtitle: "2019",
                        imageURL: "" }
        const tile = createTemporaryObject(posterTileComponent, testCase, { width: 150, entry: entry })
        const button = findObject(tile, "listTileRemove")
        const icon = findObject(tile, "listMissingIcon")
        verify(button !== null && icon !== null)
        const buttonAt = button.mapToItem(tile, 0, 0)
        compare(buttonAt.x, 150 - 8 - 28)
        compare(buttonAt.y, 8)
        compare(button.width, 28)
        compare(button.bordered, data.found)
        compare(button.tooltip !== "", data.found)
        compare(icon.visible, !data.found)
        if (data.found)
            return
        const iconAt = icon.mapToItem(tile, 0, 0)
        compare(iconAt.y, 0)
        compare(iconAt.x + icon.width, 150)
        compare(icon.width, icon.implicitWidth)
        // The button is drawn after (over) the icon and covers its middle.
        const middle = icon.mapToItem(tile, icon.width / 2, icon.height / 2)
        verify(button.contains(button.mapFromItem(tile, middle.x, middle.y)))
        compare(tile.childAt(middle.x, middle.y).childAt(middle.x, middle.y), button)
    }

    function test_posterShadowIsOnePictureSharedByTilesOfOneSize() {
        const entry = { row: 0, key: "7", found: true, title: "Film 7", subtitle: "2019", imageURL: "" }
        const first = createTemporaryObject(posterTileComponent, testCase, { width: 150, entry: entry })
        const second = createTemporaryObject(posterTileComponent, testCase, { x: 170, width: 150, entry: entry })
        const shadow = findObject(first, "listsShadowPicture")
        verify(shadow !== null)
        tryCompare(shadow, "status", Image.Ready)
        // The rings spread 12 points around the 150 x 225 poster, 10 below it.
        compare(shadow.implicitWidth, 162)
        compare(shadow.implicitHeight, 237)
        const at = shadow.mapToItem(first, 0, 0)
        compare(at.x, -6)
        compare(at.y, 4)
        compare(findObject(second, "listsShadowPicture").source, shadow.source)
    }

    // The bottom band of a panel takes the panel's round corners: outside
    // them nothing of the band is drawn (a clip alone is square).
    function test_theButtonBandKeepsThePanelsRoundCorners() {
        const host = createTemporaryObject(bandComponent, testCase)
        waitForRendering(host)
        const image = grabImage(host)
        const bottom = host.height - 1
        // The host's magenta shows unchanged where the band is cut away.
        const untouched = p => p.r > 0.99 && p.g < 0.005 && p.b > 0.99
        for (const [x, y] of [[0, bottom], [1, bottom - 1], [host.width - 1, bottom], [host.width - 2, bottom - 1]])
            verify(untouched(image.pixel(x, y)), "corner " + x + "," + y + " is " + image.pixel(x, y))
        verify(!untouched(image.pixel(150, bottom)), "the band's fill reaches its bottom between the corners")
        verify(!untouched(image.pixel(0, 0)), "its top corners stay square")
    }

    // Whether the window shows the same just inside each square corner of
    // `item` (outside its round corner) as just beside it: nothing of the
    // item's bands, fills or veils reaches past its round corners. With
    // `topOnly` the bottom corners are left out.
    function cornersShowWhatLiesOutside(item, what, topOnly) {
        waitForRendering(item)
        const image = grabImage(testCase)
        const box = item.mapToItem(testCase, 0, 0, item.width, item.height)
        const left = Math.round(box.x), top = Math.round(box.y)
        const right = Math.round(box.x + box.width) - 1, bottom = Math.round(box.y + box.height) - 1
        const corners = [[left, top, left - 3], [right, top, right + 3], [left, bottom, left - 3], [right, bottom, right + 3]]
        for (const [x, y, besideX] of corners.slice(0, topOnly ? 2 : 4)) {
            const inside = image.pixel(x, y), beside = image.pixel(besideX, y)
            verify(Math.abs(inside.r - beside.r) + Math.abs(inside.g - beside.g) + Math.abs(inside.b - beside.b) < 3 / 255,
                   what + ": corner " + x + "," + y + " shows " + inside + ", beside it " + beside)
        }
    }

    // The sheet's footer band and, with the new-list editor open, the veil
    // over the sheet keep to its round corners (the editor's shadow falls
    // past the sheet's bottom, so only the top corners are compared then).
    function test_sheetBandsAndVeilKeepTheRoundCorners() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        sheet.openForMovie(4711, "Heat")
        tryCompare(sheet, "opened", true)
        cornersShowWhatLiesOutside(sheet.background, "the sheet")
        mouseClick(findObject(sheet.contentItem, "addToListNewList"))
        tryVerify(() => findObject(sheet.contentItem, "listEditorNameInput") !== null)
        cornersShowWhatLiesOutside(sheet.background, "the sheet under the editor", true)
    }
}
