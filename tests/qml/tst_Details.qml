import QtQuick
import QtTest
import ZumliTV.Details
import ZumliTV.Movies
import ZumliTV.Series

// The detail pages' shared pieces, drawn off screen.
TestCase {
    id: testCase
    name: "Details"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: metaRowComponent
        MacDetailMetaRow { width: 220 }
    }

    Component {
        id: movieComponent
        MovieDetailView { width: 1280; height: 800; movie: ({ streamId: 7, name: "Film" }) }
    }
    Component {
        id: seriesComponent
        SeriesDetailView { width: 1280; height: 800; series: ({ seriesId: 7, name: "Series" }) }
    }

    // The artwork as its shade leaves it at the bottom edge: the page's flat
    // base colour (the shade is a mesh that only a hardware scene graph
    // draws, and these tests draw in software).
    Component {
        id: fadedArtComponent
        Rectangle { anchors.fill: parent }
    }

    // The back chips over a white page: the brightest content that can
    // scroll under them.
    Component {
        id: filmBackOnWhite
        Rectangle {
            width: 200; height: 80; color: "white"
            property alias chip: chip
            DetailBackButton { id: chip; x: 22; y: 20; text: "Movies" }
        }
    }
    Component {
        id: seriesBackOnWhite
        Rectangle {
            width: 200; height: 80; color: "white"
            property alias chip: chip
            SeriesBackButton { id: chip; x: 22; y: 20 }
        }
    }
    function findObject(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findObject(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // The value stays inside the row: a long one wraps beside its label
    // instead of running past the panel's edge.
    function test_aMetaValueStaysInsideItsRow_data() {
        return [
            { tag: "short", label: "YEAR", value: "2012" },
            { tag: "date", label: "FIRST AIR DATE", value: "19 February 2012" },
            { tag: "turkish date", label: "İLK YAYIN TARİHİ", value: "19 Şubat 2012" },
            { tag: "long", label: "WRITERS", value: "Ada Lovelace, Charles Babbage, Grace Hopper" },
        ]
    }
    function test_aMetaValueStaysInsideItsRow(data) {
        const row = createTemporaryObject(metaRowComponent, testCase, { label: data.label, value: data.value })
        const value = findObject(row, "metaValue")
        waitForRendering(row)
        const box = value.mapToItem(row, 0, 0, value.width, value.height)
        verify(box.x + box.width <= row.width + 0.5, "value ends at " + (box.x + box.width) + " in a row of " + row.width)
        verify(box.width > 0, "the value is drawn")
        verify(value.lineCount <= 2, "at most two lines: " + value.lineCount)
        if (data.tag === "short")
            verify(!value.truncated && value.width >= value.implicitWidth, "a short value is whole: " + value.width)
    }

    // The backdrop ends in the page's own background: across the line where
    // its 700-point frame stops, the page's wash and grid go on unbroken
    // (a seam shows as a step in brightness, strongest on the grid lines).
    function test_theBackdropEndsWithoutASeam_data() {
        return [
            { tag: "film page", component: movieComponent, scroll: "detailScroll", lower: "detailLower" },
            { tag: "series page", component: seriesComponent, scroll: "seriesDetailScroll", lower: "" },
        ]
    }
    function test_theBackdropEndsWithoutASeam(data) {
        const page = createTemporaryObject(data.component, testCase)
        const scroller = findObject(page, data.scroll)
        const content = scroller.contentItem.children[0]
        tryCompare(content.transform[0], "y", 0, 5000)
        tryCompare(content, "opacity", 1, 5000)
        const backdrop = findObject(page, "backdropImage").parent
        createTemporaryObject(fadedArtComponent, backdrop, { color: backdrop.background })
        // Only the background is looked at: the sections below the header
        // and the bottom bar are hidden.
        for (let i = 0; i < content.children.length; ++i) {
            const child = content.children[i]
            if (child.y > 0 || child.objectName === data.lower)
                child.visible = false
        }
        for (let i = 0; i < page.children.length; ++i) {
            const child = page.children[i]
            if (child !== scroller && child.objectName !== "" && child.y > 600)
                child.visible = false
        }
        waitForRendering(page)
        const image = grabImage(page)
        let worst = 0, at = 0
        for (let x = 0; x < page.width; ++x) {
            const above = image.pixel(x, 697), below = image.pixel(x, 703)
            const step = Math.max(Math.abs(above.r - below.r), Math.abs(above.g - below.g), Math.abs(above.b - below.b))
            if (step > worst) {
                worst = step
                at = x
            }
        }
        verify(worst <= 3 / 255, "a step of " + Math.round(worst * 255) + "/255 at x " + at + " between rows 697 and 703")
    }

    // Without artwork the backdrop's symbol stands clear of the header: the
    // poster and every line and button of the facts column.
    function test_theFallbackSymbolCoversNoControl_data() {
        return [
            { tag: "film page", component: movieComponent, poster: "detailPoster" },
            { tag: "series page", component: seriesComponent, poster: "seriesDetailPoster" },
        ]
    }
    function test_theFallbackSymbolCoversNoControl(data) {
        const page = createTemporaryObject(data.component, testCase)
        const symbol = findObject(page, "fallbackSymbol")
        verify(symbol && symbol.visible, "the page has no artwork, so the symbol shows")
        const poster = findObject(page, data.poster)
        const header = poster.parent
        const headerRect = header.mapToItem(page, 0, 0, header.width, header.height)
        waitForRendering(page)
        const box = symbol.mapToItem(page, 0, 0, symbol.width, symbol.height)
        let covered = []
        let looked = 0
        function check(item) {
            const r = item.mapToItem(page, 0, 0, item.width, item.height)
            ++looked
            if (r.x < box.x + box.width && box.x < r.x + r.width && r.y < box.y + box.height && box.y < r.y + r.height)
                covered.push((item.objectName || item.text || String(item)) + " at " + Math.round(r.x) + "," + Math.round(r.y))
        }
        // Every drawn piece of the header: poster, facts, title, buttons.
        function visitHeader(item) {
            if (!item.visible || item.opacity === 0 || item.width <= 0 || item.height <= 0)
                return
            let drawnChildren = 0
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].visible) {
                    ++drawnChildren
                    visitHeader(item.children[i])
                }
            }
            if (drawnChildren === 0 || item === poster)
                check(item)
        }
        visitHeader(header)
        verify(looked > 5, "the header's pieces are found: " + looked)
        compare(covered.join("; "), "", "the symbol at " + Math.round(box.x) + "," + Math.round(box.y) + " covers")
    }

    // What scrolls under a floating back chip stays behind it: beside the
    // chip's label the white page is all but covered, so page text under
    // the chip does not mix with its own.
    function test_theBackChipCoversWhatScrollsUnderIt_data() {
        return [ { tag: "film page", page: filmBackOnWhite }, { tag: "series page", page: seriesBackOnWhite } ]
    }

    function test_theBackChipCoversWhatScrollsUnderIt(data) {
        const page = createTemporaryObject(data.page, testCase)
        waitForRendering(page)
        const image = grabImage(page)
        const chip = page.chip
        const x = Math.round(chip.x + chip.width - 6), y = Math.round(chip.y + chip.height / 2)
        const under = image.pixel(x, y)
        const brightness = Math.max(under.r, under.g, under.b)
        verify(brightness < 0.2, "the white page through the chip at " + x + "," + y + ": " + under)
        verify(Math.min(image.pixel(5, 5).r, image.pixel(5, 5).g) > 0.95, "the page around the chip stays white")
    }
}
