import QtQuick
import QtTest
import ZumliTV.Details
import ZumliTV.Metadata
import ZumliTV.Movies
import ZumliTV.Series
import ZumliTV.Services

// The detail pages' shared pieces and the rounded artwork of the film and
// series screens, drawn off screen.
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

    // Rounded artwork on a page of a colour no card knows; its picture (set
    // by the test) a green square in the image cache.
    Component {
        id: castOnMagenta
        Rectangle {
            width: 200; height: 200; color: "#C020A0"
            MacDetailCastCard { objectName: "artworkHolder"; x: 40; y: 30; name: "Ada Lovelace" }
        }
    }
    Component {
        id: posterTileOnMagenta
        Rectangle {
            width: 260; height: 380; color: "#C020A0"
            MoviePosterTile {
                objectName: "artworkHolder"
                x: 40; y: 30
                index: 0; movie: ({ streamId: 7, name: "Film" }); name: "Film"; metaLine: "2012"
                poster: ""; ratingText: ""; isFavorite: false
            }
        }
    }
    Component {
        id: compactRowOnMagenta
        Rectangle {
            width: 700; height: 150; color: "#C020A0"
            MovieCompactRow {
                objectName: "artworkHolder"
                x: 40; y: 30
                index: 0; name: "Film"; metaLine: "2012"; poster: ""; ratingText: ""; directorText: ""
            }
        }
    }
    Component {
        id: filmHeroOnMagenta
        Rectangle {
            width: 980; height: 360; color: "#C020A0"
            MovieHeroView {
                x: 40; y: 30; width: 900
                controller: MovieLibraryController {}
            }
        }
    }
    Component {
        id: episodeThumbnailOnMagenta
        Rectangle {
            width: 400; height: 280; color: "#C020A0"
            MacSeriesEpisodeThumbnail {
                objectName: "artworkHolder"
                x: 40; y: 30; width: 320; height: 200
                badge: "S01 · E05"; progress: 0.5
            }
        }
    }
    Component {
        id: nextEpisodeOnMagenta
        Rectangle {
            width: 780; height: 230; color: "#C020A0"
            SeriesNextEpisodeCard {
                x: 40; y: 30; width: 700
                controller: SeriesDetailController {}
            }
        }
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
    Component {
        id: greenSwatch
        Rectangle { width: 120; height: 120; color: "#10C040" }
    }

    property string startTheme

    function initTestCase() {
        startTheme = ThemeManager.themeMode
    }
    function cleanup() {
        ThemeManager.themeMode = startTheme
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

    // Rounded artwork is cut round by itself, with or without its picture:
    // at each corner of its frame the page shows (as just outside the
    // frame), not a patch of a fixed colour, in either theme; inside, the
    // picture shows. `holder`/`property`: where the picture's address goes;
    // `frame`: the item whose corners are rounded; `inside`: a point (as
    // fractions of the frame) where the picture is not covered.
    function test_roundedArtworkShowsThePageAtItsCorners_data() {
        const rows = [
            { tag: "cast portrait", page: castOnMagenta, holder: "artworkHolder", property: "imageURL",
              frame: "castPortrait", inside: [0.5, 0.5] },
            { tag: "film poster tile", page: posterTileOnMagenta, holder: "artworkHolder", property: "poster",
              frame: "tilePoster", inside: [0.5, 0.3] },
            { tag: "film list row", page: compactRowOnMagenta, holder: "artworkHolder", property: "poster",
              frame: "rowPoster", inside: [0.5, 0.5] },
            { tag: "featured film", page: filmHeroOnMagenta, holder: "heroArtwork", property: "source",
              frame: "heroArtwork", inside: [0.92, 0.3] },
            { tag: "episode picture", page: episodeThumbnailOnMagenta, holder: "artworkHolder", property: "url",
              frame: "artworkHolder", inside: [0.8, 0.3] },
            { tag: "next episode", page: nextEpisodeOnMagenta, holder: "nextEpisodeThumbnail", property: "url",
              frame: "nextEpisodeThumbnail", inside: [0.8, 0.3] },
        ]
        const withPictures = rows.map(row => Object.assign({}, row, { picture: true }))
        const placeholders = rows.map(row => Object.assign({}, row, { tag: row.tag + " without picture", picture: false }))
        return withPictures.concat(placeholders)
    }
    function test_roundedArtworkShowsThePageAtItsCorners(data) {
        const page = createTemporaryObject(data.page, testCase)
        const frame = findObject(page, data.frame)
        verify(frame, "the frame " + data.frame + " is found")
        if (data.picture) {
            const address = "http://images.zumli.test/artwork-" + data.tag.replace(/ /g, "-") + "-" + Date.now() + ".png"
            const swatch = createTemporaryObject(greenSwatch, testCase)
            let saved = false
            swatch.grabToImage(result => { saved = result.saveToFile(ImageCache.diskFilePath(address)) })
            tryVerify(() => saved, 5000, "the picture is in the disk cache")
            swatch.visible = false
            findObject(page, data.holder)[data.property] = address
            const artwork = frame.ready !== undefined ? frame : findObject(frame, "episodeArtwork")
            tryVerify(() => artwork.ready, 5000, "the picture is shown")
        }
        const box = frame.mapToItem(page, 0, 0, frame.width, frame.height)
        const left = Math.round(box.x), top = Math.round(box.y)
        const right = Math.round(box.x + box.width) - 1, bottom = Math.round(box.y + box.height) - 1
        const distance = (a, b) => Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b)
        waitForRendering(page)
        for (const theme of ["dark", "light"]) {
            // A grab draws the page as it is now, in the new theme.
            ThemeManager.themeMode = theme
            const image = grabImage(page)
            for (const corner of [{ x: left, y: top, besideX: left - 3 }, { x: right, y: top, besideX: right + 3 },
                                  { x: left, y: bottom, besideX: left - 3 }, { x: right, y: bottom, besideX: right + 3 }]) {
                const inCorner = image.pixel(corner.x, corner.y), beside = image.pixel(corner.besideX, corner.y)
                verify(distance(inCorner, beside) < 0.06,
                       theme + ": corner " + corner.x + "," + corner.y + " is " + inCorner + ", beside it " + beside)
            }
            if (data.picture) {
                const x = Math.round(box.x + box.width * data.inside[0]), y = Math.round(box.y + box.height * data.inside[1])
                const seen = image.pixel(x, y)
                verify(seen.g - Math.max(seen.r, seen.b) > 0.25, theme + ": the picture at " + x + "," + y + ": " + seen)
            }
        }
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
