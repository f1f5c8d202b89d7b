import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Shell
import ZumliTV.Series
import SeriesTest

// The series page's sections over loaded controllers: the information
// rows, the detail tiles, the cast row, the season chips, the episode
// pictures' progress bar and the episode grid that builds cards near view.
TestCase {
    id: testCase
    name: "SeriesDetail"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: panelComponent
        SeriesDetailInfoPanel { width: 260 }
    }
    Component {
        id: columnComponent
        SeriesDetailMainColumn { width: 904 }
    }
    Component {
        id: thumbnailComponent
        MacSeriesEpisodeThumbnail { width: 320; height: 200 }
    }
    Component {
        id: navigationComponent
        NavigationManager {}
    }
    Component {
        id: scrolledGridComponent
        Flickable {
            id: flick
            property alias grid: grid
            width: 904
            height: 600
            contentWidth: width
            contentHeight: grid.height + 1200
            SeriesEpisodeGrid {
                id: grid
                y: 1200 // below a screen and a half of other sections
                width: flick.width
                flickable: flick
            }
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

    function findAll(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name)
            into.push(item)
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i)
            findAll(children[i], name, into)
        return into
    }

    function episodes(count) {
        return { seasons: [{ number: 1, episodes: count }] }
    }

    function test_informationRowsShowOnlyWhatTheSeriesHas_data() {
        return [
            { tag: "provider facts", series: { rating5based: 3.9, releaseDate: "2019-03-01",
                  seasons: [{ number: 1, episodes: 3 }, { number: 2, episodes: -1, episodeCount: 4 }] },
              labels: ["Rating", "Year", "Season Count", "Episode Count", "First Air Date", "Quality"],
              values: ["7.8/10", "2019", "2", "7", "1 March 2019", ""] },
            { tag: "zero rating, no date, no seasons", series: { rating5based: 0 },
              labels: ["Season Count", "Episode Count", "Quality"], values: ["0", "0", ""] },
        ]
    }

    function test_informationRowsShowOnlyWhatTheSeriesHas(data) {
        const controller = SeriesFixture.controller(data.series)
        const panel = createTemporaryObject(panelComponent, testCase, { controller: controller })
        verify(panel !== null)
        let previousY = -1
        for (let i = 0; i < data.labels.length; ++i) {
            const row = findObject(panel, "infoRow_" + i)
            verify(row !== null && row.item !== null, "row " + i)
            compare(row.item.label, data.labels[i])
            if (data.labels[i] === "Rating")
                compare(findObject(row, "infoRating").text, data.values[i])
            else
                compare(row.item.value, data.values[i])
            verify(row.y > previousY, "rows stack from the top")
            verify(row.height > 0)
            previousY = row.y
        }
        compare(findObject(panel, "infoRow_" + data.labels.length), null)
        compare(findAll(panel, "qualityBadge", []).length, 2)
        verify(panel.height >= previousY + 40)
    }

    function test_detailTilesLeaveOutMissingValuesAndCloseUp() {
        const tmdb = {
            id: 5, name: "T", genres: [],
            created_by: [{ id: 1, name: "X" }, { id: 2, name: "Y" }],
            networks: [{ id: 1, name: "A" }, { id: 2, name: "B" }, { id: 3, name: "C" }]
        }
        const column = createTemporaryObject(columnComponent, testCase,
            { controller: SeriesFixture.controller({ genre: "Drama" }, tmdb) })
        const first = findObject(column, "detailTile_0")
        const second = findObject(column, "detailTile_1")
        verify(first !== null && second !== null)
        compare([first.label, first.value], ["Creator", "X, Y"])
        compare([second.label, second.value], ["Network", "A, B"]) // no genre tile: TMDB's list is empty
        compare(findObject(column, "detailTile_2"), null)
        compare(second.y, first.y)
        fuzzyCompare(second.x, first.x + first.width + 16, 0.5)

        const providerOnly = createTemporaryObject(columnComponent, testCase,
            { controller: SeriesFixture.controller({ genre: "Drama" }) })
        compare(findObject(providerOnly, "detailTile_0").value, "Drama")
        compare(findObject(providerOnly, "detailTile_1"), null)
    }

    function test_castShowsAtMostTenAndOpensThePerson() {
        const cast = []
        for (let i = 1; i <= 25; ++i)
            cast.push({ id: 100 + i, name: "Actor " + i, character: "Role " + i })
        const controller = SeriesFixture.controller({}, { id: 7, name: "T", credits: { cast: cast } })
        const navigation = createTemporaryObject(navigationComponent, testCase)
        controller.navigation = navigation
        const column = createTemporaryObject(columnComponent, testCase, { controller: controller })
        const row = findObject(column, "seriesCastRow")
        verify(row !== null && row.visible)
        compare(row.count, 10)
        row.positionViewAtIndex(9, ListView.End)
        tryVerify(() => row.itemAtIndex(9) !== null)
        compare(row.itemAtIndex(9).name, "Actor 10")
        row.positionViewAtIndex(0, ListView.Beginning)
        tryVerify(() => row.itemAtIndex(2) !== null)
        compare(navigation.presentedPerson, undefined)
        mouseClick(row.itemAtIndex(2))
        tryVerify(() => navigation.presentedPerson !== undefined)

        const none = createTemporaryObject(columnComponent, testCase,
            { controller: SeriesFixture.controller({}, { id: 8, name: "U" }) })
        verify(!findObject(none, "seriesCastRow").parent.visible)
    }

    function test_seasonChipsWriteAtLeastTwoDigitsAndSelect() {
        const controller = SeriesFixture.controller({ seasons: [
            { number: 105, episodes: 2 }, { number: 0, episodes: 1 }, { number: 12, episodes: 3 },
            { number: 1, episodes: 0, episodeCount: 9 }] })
        const column = createTemporaryObject(columnComponent, testCase, { controller: controller })
        const numbers = []
        const counts = []
        for (let i = 0; i < 4; ++i) {
            const chip = findObject(column, "seasonChip_" + i)
            verify(chip !== null)
            numbers.push(findObject(chip, "seasonNumber").text)
            counts.push(findObject(chip, "seasonCount").text)
        }
        compare(numbers, ["00", "01", "12", "105"])
        compare(counts, ["1 episode", "0 episodes", "3 episodes", "2 episodes"])
        verify(findObject(column, "seasonChip_0").isSelected)

        const last = findObject(column, "seasonChip_3")
        mouseClick(last)
        tryCompare(last, "isSelected", true)
        verify(!findObject(column, "seasonChip_0").isSelected)
        compare(findObject(column, "seriesEpisodesHeading").title, "Season 105 · Episodes")
        tryVerify(() => findObject(column, "episodeCard_1") !== null)
        compare(findObject(column, "episodeCard_2"), null)

        LocalizationManager.language = "tr"
        controller.language = "tr"
        compare(findObject(findObject(column, "seasonChip_2"), "seasonCount").text, "3 bölüm")
    }

    function test_progressBarFillsTheWatchedPartOfTheBottomEdge() {
        const thumbnail = createTemporaryObject(thumbnailComponent, testCase,
            { progress: 0.5, badge: "S01 · E05" })
        const bar = findObject(thumbnail, "episodeProgress")
        verify(bar.visible)
        compare(bar.height, 3)
        compare(bar.y + bar.height, thumbnail.height)
        compare(bar.width, 320)
        compare(findObject(bar, "episodeProgressFill").width, 160)
        compare(findObject(thumbnail, "episodeBadge").text, "S01 · E05")
        thumbnail.progress = -1
        verify(!bar.visible)

        // Cards take the watched fraction of their episode, when there is one.
        const controller = SeriesFixture.controller(episodes(3), {},
            [{ season: 1, episode: 2, position: 300, duration: 1000 },
             { season: 1, episode: 3, position: 990, duration: 1000 }])
        const column = createTemporaryObject(columnComponent, testCase, { controller: controller })
        const watched = findObject(findObject(column, "episodeCard_1"), "episodeProgress")
        verify(watched.visible)
        fuzzyCompare(findObject(watched, "episodeProgressFill").width, watched.width * 0.3, 0.5)
        verify(!findObject(findObject(column, "episodeCard_0"), "episodeProgress").visible)
        verify(!findObject(findObject(column, "episodeCard_2"), "episodeProgress").visible) // 0.99: finished
        // The furthest saved episode is finished and the season's last: the
        // card falls back to the first episode, which has no progress.
        const next = findObject(column, "seriesNextEpisodeCard")
        verify(next.visible)
        compare(findObject(next, "nextEpisodeKicker").text, "NEXT EPISODE")
        compare(findObject(next, "nextEpisodeTitle").text, "Episode title 1")
        verify(!findObject(next, "episodeProgress").visible)
    }

    function test_episodeCardsAreBuiltOnlyNearView() {
        const controller = SeriesFixture.controller(episodes(300))
        const flick = createTemporaryObject(scrolledGridComponent, testCase)
        flick.grid.model = controller.episodes
        const built = () => findAll(flick, "episodeTitle", []).length
        tryVerify(() => flick.grid.height > 10000)
        verify(built() > 0, "the cards of the next screen are ready")
        verify(built() < 40, built() + " cards built for 300 episodes")
        compare(findObject(flick, "episodeCard_299").children[0].item, null)

        flick.contentY = flick.contentHeight - flick.height
        tryVerify(() => findObject(flick, "episodeCard_299").children[0].item !== null)
        verify(built() < 40)
        compare(findObject(flick, "episodeCard_0").children[0].item, null)
    }
}
