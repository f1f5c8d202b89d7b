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
        id: sheetComponent
        MacAddToListSheet {}
    }

    Component {
        id: statCardComponent
        ListsStatCard {}
    }

    Component {
        id: fieldComponent
        ListsField { objectName: "field" }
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
        // Blanks only: Save stays off and a click makes nothing.
        name.text = "   "
        verify(!save.enabled)
        mouseClick(save)
        compare(rows.count, before)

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

        mouseClick(row)
        tryCompare(row, "isMember", false)
        compare(row.itemCount, 0)
        mouseClick(row)
        tryCompare(row, "isMember", true)
    }

    function test_sheetFollowsTheLanguage() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        sheet.openForChannel("c1", "News")
        tryCompare(sheet, "opened", true)
        const done = findObject(sheet.contentItem, "addToListDone")
        verify(done !== null)
        LocalizationManager.language = "tr"
        compare(ListsText.pick("Bitti", "Done"), "Bitti")
        LocalizationManager.language = "en"
        compare(ListsText.pick("Bitti", "Done"), "Done")
        mouseClick(done)
        tryCompare(sheet, "opened", false)
    }

    // Captions are upper-cased by the rules of the shown language: Turkish
    // keeps the dot of "i" ("FİLM", not "FILM").
    function test_captionsAreUpperCasedByTheLanguage_data() {
        return [
            { tag: "tr film", language: "tr", text: "Film", expected: "FİLM" },
            { tag: "tr dotless", language: "tr", text: "Liste Adı", expected: "LİSTE ADI" },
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
}
