import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Shell
import ZumliTV.Player
import ZumliTV.Kit
import ZumliTV.Movies
import ZumliTV.Details
import ZumliTV.Playback
import ZumliTV.Episodes

// The film player's wiring: its layers come up, keys reach the controller,
// and the sheets follow the controller's state.
TestCase {
    id: testCase
    name: "Player"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    NavigationManager { id: shellNavigation }

    Component {
        id: playerComponent
        MoviePlayerView {
            width: testCase.width
            height: testCase.height
            navigation: shellNavigation
            movie: null
        }
    }

    Component {
        id: sheetHeaderComponent
        Rectangle {
            readonly property Item header: header
            width: 300
            height: header.height
            color: "#FF00FF"
            PlayerSheetHeader { id: header; width: 300; title: "Video Info" }
        }
    }

    // The video info sheet over a controller whose engine writes the buffer
    // level in the interface language, as the libvlc engine does.
    Component {
        id: infoSheetComponent
        VideoInfoSheet {
            controller: QtObject {
                property bool showVideoInfo: true
                readonly property QtObject tracks: QtObject {
                    function videoInfoRows() {
                        return [{ symbol: "tray.and.arrow.down", label: "bufferLevel",
                                  value: LocalizationManager.string("bufferMedium") }]
                    }
                }
            }
        }
    }

    // The track sheet as the episode player opens it (amber).
    Component {
        id: amberSheetComponent
        TrackSelectorSheet {
            accent: Colors.episodeAccent
            controller: QtObject {
                property bool showTrackSelector: true
                readonly property TrackSelectorController tracks: TrackSelectorController {}
                function openOnlineSubtitleSearch() {}
            }
        }
    }
    Component {
        id: trackRowComponent
        TrackRow {
            width: 300
            current: true
            track: ({ name: "Parça 1", language: "İngilizce", index: 1 })
        }
    }
    Component {
        id: languageChipComponent
        SubtitleLanguageChip { label: "Türkçe"; selected: true }
    }
    Component {
        id: onlineSheetComponent
        OnlineSubtitleSearchSheet { accent: Colors.episodeAccent }
    }
    Component {
        id: resumeComponent
        MovieResumeDialog { controller: MovieDetailController {} }
    }

    // The episode player's picture area on its own controller.
    Component {
        id: episodeStageComponent
        EpisodeVideoStage {
            width: testCase.width
            height: testCase.height
            controller: EpisodePlayerController {}
        }
    }
    Component {
        id: countdownComponent
        EpisodeAutoPlayOverlay {
            width: 960
            height: 540
            controller: EpisodePlayerController {}
        }
    }
    // A failed stream whose retry starts it again: the card goes at once.
    Component {
        id: failureStandIn
        QtObject {
            property bool shown: true
            property string text: "No engine could play this stream"
            property int retries: 0
            function retry() {
                ++retries
                shown = false
            }
        }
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

    function init() {
        LocalizationManager.language = "en"
    }

    function test_keysReachTheScreen() {
        const player = createTemporaryObject(playerComponent, testCase)
        verify(player !== null)
        player.forceActiveFocus()
        const panel = findObject(player, "playerSidePanel")
        verify(panel !== null)
        tryCompare(panel, "visible", true)
        keyClick(Qt.Key_S)
        tryCompare(panel, "visible", false)
        keyClick(Qt.Key_S)
        tryCompare(panel, "visible", true)

        compare(player.controller.volume.volume, 1)
        keyClick(Qt.Key_Down)
        fuzzyCompare(player.controller.volume.volume, 0.9, 0.0001)

        const overlay = findObject(player, "seekOverlay")
        verify(overlay !== null)
        compare(overlay.shown, false)
        keyClick(Qt.Key_Right)
        compare(overlay.shown, true)
        compare(player.controller.keyboardSeek.overlayText, "+10s")
        tryCompare(overlay, "shown", false, 2000)
    }

    // A click on a control does only what the control does; a click on
    // bare picture toggles the controls.
    function test_aClickOnAControlDoesNotToggleTheControls() {
        const player = createTemporaryObject(playerComponent, testCase)
        const controls = findObject(player, "playerControls")
        const area = findObject(player, "playerVideoArea")
        verify(controls !== null && area !== null)
        tryCompare(controls, "visible", true)

        const appearance = findObject(player, "playerAppearanceButton")
        verify(appearance !== null)
        tryCompare(appearance, "visible", true)
        mouseClick(appearance)
        compare(player.controller.videoDimLevel, 0.18)
        compare(player.controller.showControls, true, "the appearance button left the controls alone")

        const skip = findObject(player, "playerSkipBackward")
        verify(skip !== null)
        mouseClick(skip)
        compare(player.controller.showControls, true, "skip-back left the controls alone")

        const bigPlay = findObject(player, "playerBigPlay")
        verify(!player.controller.isReady)
        mouseClick(bigPlay)
        compare(player.controller.showControls, true, "the loading indicator took the click")

        mouseClick(area, 8, area.height / 2)
        compare(player.controller.showControls, false, "bare picture hides them")
        mouseClick(area, 8, area.height / 2)
        compare(player.controller.showControls, true, "and shows them")
    }

    function test_sheetsFollowTheController() {
        const player = createTemporaryObject(playerComponent, testCase)
        player.forceActiveFocus()
        // No engine yet: the track selector is offered and opens.
        verify(player.controller.offersTracks)
        keyClick(Qt.Key_T)
        compare(player.controller.showTrackSelector, true)
        keyClick(Qt.Key_Escape)
        tryCompare(player.controller, "showTrackSelector", false)
        keyClick(Qt.Key_I)
        compare(player.controller.showVideoInfo, true)
    }

    function luminance(c) {
        const ch = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b)
    }
    // `c` at its own opacity over the opaque `beneath`.
    function over(c, beneath) {
        const a = c.a
        return Qt.rgba(c.r * a + beneath.r * (1 - a), c.g * a + beneath.g * (1 - a), c.b * a + beneath.b * (1 - a), 1)
    }
    function contrast(ink, under) {
        const la = luminance(over(ink, under)), lb = luminance(under)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    function rectIn(item, root) {
        return item.mapToItem(root, 0, 0, item.width, item.height)
    }

    // Equal to within a step of 8 bits per channel.
    function sameColor(actual, expected, what) {
        const a = Qt.color(actual)
        const e = Qt.color(expected)
        const close = Math.abs(a.r - e.r) < 0.004 && Math.abs(a.g - e.g) < 0.004
                      && Math.abs(a.b - e.b) < 0.004
        verify(close, what + ": " + actual + " instead of " + expected)
    }

    // One accent per screen: the film player's cyan on its failure card and
    // track sheet, not the palette's violet.
    function test_theFilmPlayerUsesItsOwnAccentThroughout() {
        verify(!Qt.colorEqual(Colors.playerAccent, Colors.accent500), "the test needs two accents")
        const player = createTemporaryObject(playerComponent, testCase)
        const retry = findObject(findObject(player, "filmPlaybackFailure"), "playbackRetryButton")
        sameColor(retry.tint, Colors.playerAccent, "Retry")

        player.forceActiveFocus()
        keyClick(Qt.Key_T)
        let sheet = null
        for (let i = 0; i < player.children.length; ++i) {
            const item = player.children[i].item
            if (item && item.objectName === "trackSelectorSheet")
                sheet = item
        }
        verify(sheet !== null)
        tryCompare(sheet, "opened", true)
        sheet.tracks.selectedTab = "subtitle"
        const chip = findObject(sheet.contentItem, "subtitleSize_" + sheet.tracks.subtitleSize)
        verify(chip !== null)
        sameColor(chip.color, Colors.playerAccent, "chosen size")
        sheet.close()
    }

    // The same pieces take the amber of the episode player when it gives it.
    function test_sheetsAndRowsTakeTheScreensAccent() {
        const sheet = createTemporaryObject(amberSheetComponent, testCase)
        sheet.open()
        tryCompare(sheet, "opened", true)
        sheet.tracks.selectedTab = "subtitle"
        const chip = findObject(sheet.contentItem, "subtitleSize_" + sheet.tracks.subtitleSize)
        sameColor(chip.color, Colors.episodeAccent, "chosen size")
        compare(findObject(sheet.contentItem, "onlineSubtitleSearchRow").accent, Colors.episodeAccent)
        sheet.close()

        const row = createTemporaryObject(trackRowComponent, testCase, { accent: Colors.episodeAccent })
        sameColor(findObject(row, "trackRowTick").color, Colors.episodeAccent, "tick")
        sameColor(Qt.rgba(row.color.r, row.color.g, row.color.b, 1), Colors.episodeAccent, "tint")
        fuzzyCompare(row.color.a, 0.2, 0.01)

        const chipLanguage = createTemporaryObject(languageChipComponent, testCase,
                                                   { accent: Colors.episodeAccent })
        sameColor(chipLanguage.color, Colors.episodeAccent, "language chip")
        const online = createTemporaryObject(onlineSheetComponent, testCase)
        online.open()
        tryCompare(online, "opened", true)
        verify(online.controller.languages.length > 0)
        const first = findObject(online.contentItem, "subtitleLanguageChip_" + online.controller.languages[0].code)
        verify(first !== null)
        compare(first.accent, Colors.episodeAccent)
        online.close()
    }

    // The resume prompt of the cyan film page: its main button in the page's
    // cyan.
    function test_theResumePromptsMainButtonIsTheFilmPagesCyan() {
        const dialog = createTemporaryObject(resumeComponent, testCase)
        const main = findObject(dialog.footer, "resumeContinue")
        verify(main !== null)
        sameColor(main.tint, DetailStyle.accent, "continue")
        verify(!Qt.colorEqual(main.tint, Colors.accent500))
    }

    function test_controlsShowTheTexts() {
        const player = createTemporaryObject(playerComponent, testCase)
        const elapsed = findObject(player, "playerElapsed")
        verify(elapsed !== null)
        compare(elapsed.text, "0:00")
        compare(findObject(player, "playerDuration").text, "0:00")
        verify(findObject(player, "playerControls").visible)

        // The buttons name themselves in the interface language.
        const pip = findObject(player, "playerPip")
        verify(pip !== null)
        compare(pip.tooltip, "Picture in Picture")
        compare(findObject(player, "playerAppearanceButton").tooltip, "Appearance")
        LocalizationManager.language = "tr"
        compare(pip.tooltip, "Resim İçinde Resim")
        compare(findObject(player, "playerAppearanceButton").tooltip, "Görünüm")
    }

    // An open sheet shows its worded values in the new language as soon as
    // the language changes, not at its next reading a second later.
    function test_anOpenVideoInfoSheetFollowsALanguageSwitch() {
        const sheet = createTemporaryObject(infoSheetComponent, testCase)
        sheet.open()
        tryCompare(sheet, "opened", true)
        compare(sheet.rows.length, 1)
        compare(sheet.rows[0].value, "Medium")
        LocalizationManager.language = "tr"
        compare(sheet.rows[0].value, "Orta")
        LocalizationManager.language = "en"
        compare(sheet.rows[0].value, "Medium")
    }

    // The sheets' header band takes the sheet's round top corners: outside
    // them nothing of the band is drawn (a clip alone is square).
    function test_theSheetHeaderKeepsTheSheetsRoundCorners() {
        const host = createTemporaryObject(sheetHeaderComponent, testCase)
        waitForRendering(host)
        const image = grabImage(host)
        const untouched = p => p.r > 0.99 && p.g < 0.005 && p.b > 0.99
        for (const [x, y] of [[0, 0], [1, 1], [host.width - 1, 0], [host.width - 2, 1]])
            verify(untouched(image.pixel(x, y)), "corner " + x + "," + y + " is " + image.pixel(x, y))
        verify(!untouched(image.pixel(150, 0)), "the band's fill reaches its top between the corners")
        verify(!untouched(image.pixel(0, host.height - 1)), "its bottom corners stay square")
    }

    // The next-episode countdown is black at 85 % over the picture in both
    // themes: Cancel's label and symbol read on its fill, the texts on the
    // backdrop (over a black picture and over a white one), and the amber
    // arc stands out on the ring's track.
    function test_theCountdownStaysReadableInBothThemes_data() {
        return [ { tag: "dark", mode: "dark" }, { tag: "light", mode: "light" } ]
    }

    function test_theCountdownStaysReadableInBothThemes(data) {
        const mode = ThemeManager.themeMode
        ThemeManager.themeMode = data.mode
        try {
            const overlay = createTemporaryObject(countdownComponent, testCase)
            const cancel = findObject(overlay, "episodeCancelAutoPlay")
            const fill = cancel.color
            const ring = findObject(overlay, "episodeCountdownRing")
            const path = name => {
                for (let i = 0; i < ring.data.length; ++i) {
                    if (ring.data[i].objectName === name)
                        return ring.data[i]
                }
                return null
            }
            const faint = []
            const check = (what, ink, under, least) => {
                const ratio = contrast(ink, under)
                if (ratio < least)
                    faint.push(what + " " + ratio.toFixed(2))
            }
            check("Cancel's label on its fill", findObject(cancel, "countdownButtonLabel").color, fill, 4.5)
            check("Cancel's symbol on its fill", findObject(cancel, "countdownButtonSymbol").color, fill, 4.5)
            check("the arc on the ring's track", path("episodeCountdownArc").strokeColor,
                  path("episodeCountdownTrack").strokeColor, 3)
            for (const picture of [ Qt.rgba(0, 0, 0, 1), Qt.rgba(1, 1, 1, 1) ]) {
                const backdrop = over(overlay.color, picture)
                const on = " on the backdrop over " + picture
                check("\"Next Episode\"" + on, findObject(overlay, "nextEpisodeLabel").color, backdrop, 3)
                check("the episode's number" + on, findObject(overlay, "nextEpisodeHeading").color, backdrop, 7)
                check("the episode's title" + on, findObject(overlay, "nextEpisodeTitle").color, backdrop, 4.5)
            }
            compare(faint.join("; "), "", "parts that vanish")
        } finally {
            ThemeManager.themeMode = mode
        }
    }

    // The film's and the episode's failure card stand above the back /
    // play / forward circles and clear of the top bar, hide what is under
    // them and take every click on them: Retry is away from play/pause, so
    // the second click of a double click on it, once the card has gone,
    // cannot land on play/pause.
    function test_theFailureCardStandsAboveTheCirclesAndTakesItsClicks_data() {
        const film = { screen: playerComponent, failure: "filmPlaybackFailure", play: "playerBigPlay",
                       back: "playerBack" }
        const episode = { screen: episodeStageComponent, failure: "episodePlaybackFailure",
                          play: "episodePlayPause", back: "episodeBackButton" }
        return [
            Object.assign({ tag: "film", size: { width: 1280, height: 800 } }, film),
            Object.assign({ tag: "film, smallest window", size: { width: 900, height: 600 } }, film),
            Object.assign({ tag: "episode", size: { width: 1280, height: 800 } }, episode),
            Object.assign({ tag: "episode, smallest window", size: { width: 900, height: 600 } }, episode),
        ]
    }

    function test_theFailureCardStandsAboveTheCirclesAndTakesItsClicks(data) {
        const screen = createTemporaryObject(data.screen, testCase)
        screen.width = data.size.width
        screen.height = data.size.height
        const failure = findObject(screen, data.failure)
        const model = createTemporaryObject(failureStandIn, testCase)
        failure.model = model
        verify(failure.visible)
        const card = findObject(failure, "playbackFailureCard")
        const retry = findObject(failure, "playbackRetryButton")
        const play = findObject(screen, data.play)
        // Back 10 s, play/pause, forward 10 s.
        const circles = play.parent
        const back = findObject(screen, data.back)
        const text = findObject(failure, "playbackFailureText")
        compare(text.text, model.text)
        // Laid out: the text over Retry, the card around both.
        tryVerify(() => back.height > 0 && circles.height > 0 && retry.y >= text.y + text.height
                  && card.height >= retry.y + retry.height)
        const cardRect = rectIn(card, screen)
        const circlesRect = rectIn(circles, screen)
        const playRect = rectIn(play, screen)
        const retryRect = rectIn(retry, screen)
        const backRect = rectIn(back, screen)
        verify(cardRect.y + cardRect.height <= circlesRect.y,
               "card " + JSON.stringify(cardRect) + " over the circles " + JSON.stringify(circlesRect))
        verify(retryRect.y + retryRect.height < playRect.y,
               "Retry " + JSON.stringify(retryRect) + " over play " + JSON.stringify(playRect))
        verify(cardRect.y >= backRect.y + backRect.height,
               "card " + JSON.stringify(cardRect) + " over the top bar " + JSON.stringify(backRect))
        verify(card.color.a >= 0.9, "the card hides the picture under it: " + card.color.a)

        // Clicks on the card's edges do not reach the picture (which would
        // toggle the controls).
        const controller = screen.controller
        const controls = controller.showControls
        mouseClick(card, 4, 4)
        mouseClick(card, card.width - 4, card.height - 4)
        compare(controller.showControls, controls, "a click went through the card")

        mouseClick(retry)
        compare(model.retries, 1)
        verify(!failure.visible)
    }
}
