import QtQuick
import QtTest
import ZumliTV.Details
import ZumliTV.Episodes
import ZumliTV.Favorites
import ZumliTV.Lists
import ZumliTV.Metadata
import ZumliTV.Movies
import ZumliTV.Player
import ZumliTV.Series
import ZumliTV.Services

// Rounded artwork on every screen is cut round by itself, so whatever page
// it lies on shows at its corners: no square picture corner and no patch
// of a colour painted to stand for the page. Each piece lies on a magenta
// page no card knows; `address` (set by the test) is its picture's.
TestCase {
    id: testCase
    name: "RoundedArtwork"
    width: 1000
    height: 400
    visible: true
    when: windowShown

    Component {
        id: castPortrait
        Rectangle {
            property string address
            width: 200; height: 200; color: "#C020A0"
            MacDetailCastCard { x: 40; y: 30; name: "Ada Lovelace"; imageURL: parent.address }
        }
    }
    Component {
        id: filmPosterTile
        Rectangle {
            property string address
            width: 260; height: 380; color: "#C020A0"
            MoviePosterTile {
                x: 40; y: 30
                index: 0; movie: ({ streamId: 7, name: "Film" }); name: "Film"; metaLine: "2012"
                poster: parent.address; ratingText: ""; isFavorite: false
            }
        }
    }
    Component {
        id: filmListRow
        Rectangle {
            property string address
            width: 700; height: 150; color: "#C020A0"
            MovieCompactRow {
                x: 40; y: 30
                index: 0; name: "Film"; metaLine: "2012"; poster: parent.address; ratingText: ""; directorText: ""
            }
        }
    }
    Component {
        id: featuredFilm
        Rectangle {
            id: page
            property string address
            width: 980; height: 360; color: "#C020A0"
            // The banner shows its controller's featured film: its artwork
            // is given here.
            onAddressChanged: testCase.findObject(page, "heroArtwork").source = address
            MovieHeroView { x: 40; y: 30; width: 900; controller: MovieLibraryController {} }
        }
    }
    Component {
        id: episodePicture
        Rectangle {
            property string address
            width: 400; height: 280; color: "#C020A0"
            MacSeriesEpisodeThumbnail {
                objectName: "episodeThumbnail"
                x: 40; y: 30; width: 320; height: 200
                url: parent.address; badge: "S01 · E05"; progress: 0.5
            }
        }
    }
    Component {
        id: nextEpisode
        Rectangle {
            id: page
            property string address
            width: 780; height: 230; color: "#C020A0"
            // The card shows its controller's episode: its picture is given
            // here.
            onAddressChanged: testCase.findObject(page, "nextEpisodeThumbnail").url = address
            SeriesNextEpisodeCard { x: 40; y: 30; width: 700; controller: SeriesDetailController {} }
        }
    }
    Component {
        id: seriesPosterTile
        Rectangle {
            property string address
            width: 260; height: 380; color: "#C020A0"
            SeriesPosterTile {
                x: 40; y: 30; width: 170
                controller: SeriesLibraryController {}
                index: 0; name: "Series"; poster: parent.address; rating: ""; badge: "S2"; metaLine: "2012"
            }
        }
    }
    Component {
        id: seriesListRow
        Rectangle {
            property string address
            width: 700; height: 150; color: "#C020A0"
            SeriesCompactRow {
                x: 40; y: 30; width: 600
                controller: SeriesLibraryController {}
                index: 0; name: "Series"; poster: parent.address; rating: ""; metaLine: "2012"; detail: ""
            }
        }
    }
    Component {
        id: favoritePoster
        Rectangle {
            property string address
            width: 260; height: 380; color: "#C020A0"
            FavoritePosterTile { x: 40; y: 30; width: 170; entry: ({ name: "Film", image: parent.address }) }
        }
    }
    Component {
        id: listPoster
        Rectangle {
            property string address
            width: 240; height: 360; color: "#C020A0"
            ListPosterTile {
                x: 40; y: 30; width: 150
                entry: ({ row: 0, found: true, title: "Film", subtitle: "2012", imageURL: parent.address })
                accent: "#22B8D4"; fallbackIcon: "film.fill"; badge: "FILM"
            }
        }
    }
    Component {
        id: similarFilm
        Rectangle {
            property string address
            width: 200; height: 300; color: "#C020A0"
            SimilarFilmTile { x: 40; y: 30; width: 120; title: "Film"; posterURL: parent.address }
        }
    }
    Component {
        id: similarSeries
        Rectangle {
            property string address
            width: 200; height: 300; color: "#C020A0"
            EpisodeSimilarCard { x: 40; y: 30; width: 120; card: ({ name: "Series", posterURL: parent.address }) }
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
    // The cached image view that draws the picture: the item itself or
    // the first one inside it.
    function findPicture(item) {
        if (item.ready !== undefined && item.cornerRadius !== undefined)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findPicture(item.children[i])
            if (found)
                return found
        }
        return null
    }

    // `frame`: the item whose corners are rounded; `inside`: a point (as
    // fractions of the frame) where nothing covers the picture. Each piece
    // with its picture and without one (its placeholder).
    function test_theCornersShowThePageInEitherTheme_data() {
        const rows = [
            { tag: "cast portrait", page: castPortrait, frame: "castPortrait", inside: [0.5, 0.5] },
            { tag: "film poster tile", page: filmPosterTile, frame: "tilePoster", inside: [0.5, 0.3] },
            { tag: "film list row", page: filmListRow, frame: "rowPoster", inside: [0.5, 0.5] },
            { tag: "featured film", page: featuredFilm, frame: "heroArtwork", inside: [0.92, 0.3] },
            { tag: "episode picture", page: episodePicture, frame: "episodeThumbnail", inside: [0.8, 0.3] },
            { tag: "next episode", page: nextEpisode, frame: "nextEpisodeThumbnail", inside: [0.8, 0.3] },
            { tag: "series poster tile", page: seriesPosterTile, frame: "seriesTileArtwork", inside: [0.5, 0.3] },
            { tag: "series list row", page: seriesListRow, frame: "seriesRowArtwork", inside: [0.5, 0.5] },
            { tag: "favourite poster", page: favoritePoster, frame: "favoritePoster", inside: [0.5, 0.3] },
            { tag: "list poster", page: listPoster, frame: "listTileImage", inside: [0.5, 0.3] },
            { tag: "similar film", page: similarFilm, frame: "similarFilmPoster", inside: [0.5, 0.5] },
            { tag: "similar series", page: similarSeries, frame: "similarSeriesPoster", inside: [0.5, 0.5] },
        ]
        return rows.map(row => Object.assign({}, row, { picture: true })).concat(
            rows.map(row => Object.assign({}, row, { tag: row.tag + " without picture", picture: false })))
    }
    function test_theCornersShowThePageInEitherTheme(data) {
        const page = createTemporaryObject(data.page, testCase)
        const frame = findObject(page, data.frame)
        verify(frame, "the frame " + data.frame + " is found")
        if (data.picture) {
            const address = "http://images.zumli.test/artwork-" + data.tag.replace(/ /g, "-") + "-" + Date.now() + ".png"
            const swatch = createTemporaryObject(greenSwatch, testCase)
            let saved = false
            swatch.grabToImage(result => { saved = result.saveToFile(ImageCache.diskFilePath(address)) })
            tryVerify(() => saved, 20000, "the picture is in the disk cache")
            swatch.visible = false
            page.address = address
            const picture = findPicture(frame)
            tryVerify(() => picture.ready, 20000, "the picture is shown")
        }
        const box = frame.mapToItem(page, 0, 0, frame.width, frame.height)
        const left = Math.round(box.x), top = Math.round(box.y)
        const right = Math.round(box.x + box.width) - 1, bottom = Math.round(box.y + box.height) - 1
        const distance = (a, b) => Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b)
        for (const theme of ["dark", "light"]) {
            // A grab draws the page as it is now, in the new theme.
            ThemeManager.themeMode = theme
            const image = grabImage(page)
            // The corner pixel against the one just beside the frame (a
            // shadow under the piece changes little in a point).
            for (const corner of [{ x: left, y: top, besideX: left - 1 }, { x: right, y: top, besideX: right + 1 },
                                  { x: left, y: bottom, besideX: left - 1 }, { x: right, y: bottom, besideX: right + 1 }]) {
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
}
