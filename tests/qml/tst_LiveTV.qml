import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Shell
import ZumliTV.Kit
import ZumliTV.LiveTV
import ZumliTV.Playback

// The live TV screen's views over their controllers: the screen without a
// playlist, and the player's controls.
TestCase {
    id: testCase
    name: "LiveTV"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: screenComponent
        ChannelListView {
            width: 1280
            height: 800
            navigation: NavigationManager {}
        }
    }
    Component {
        id: playerComponent
        LiveTVPlayerContent {
            width: 760
            height: 420
            player: LiveTVPlayerController {}
        }
    }

    // The inline player inside a screen the shell can hide.
    Component {
        id: hiddenHostComponent
        Item {
            property alias inline: inline
            width: 760
            height: 420
            LiveTVInlinePlayer {
                id: inline
                anchors.fill: parent
            }
        }
    }

    // The floating mini player's content.
    Component {
        id: miniComponent
        LiveTVMiniPlayerContent {
            width: 460
            height: 259
            player: LiveTVPlayerController {}
        }
    }

    // A failure that the test shows, counting the retries asked.
    Component {
        id: failureStandIn
        QtObject {
            property bool shown: true
            property string text: "The stream stopped and could not be resumed"
            property int retries: 0
            function retry() { ++retries }
        }
    }

    // The failure card over a surface that counts the clicks reaching it.
    Component {
        id: failureOverSurfaceComponent
        Item {
            property alias failure: failure
            property int surfaceClicks: 0
            width: 760
            height: 420
            MouseArea { anchors.fill: parent; onClicked: parent.surfaceClicks++ }
            PlaybackFailureView { id: failure; anchors.fill: parent }
        }
    }

    // The category rail over rows with counts past a thousand.
    Component {
        id: railComponent
        LiveTVCategoryRail {
            height: 500
            rows: ListModel {
                ListElement { categoryId: ""; title: ""; icon: "folder.fill"; count: 12500; selected: true }
                ListElement { categoryId: "7"; title: "US | Entertainment"; icon: "folder.fill"; count: 1500; selected: false }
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

    function test_withoutAPlaylistTheEmptyCardShowsOverTheColumns() {
        const screen = createTemporaryObject(screenComponent, testCase)
        tryCompare(screen.controller, "overlay", "empty")
        const overlay = findObject(screen, "stateOverlay")
        verify(overlay.visible)
        compare(overlay.title, Texts.channelNotFound)
        compare(overlay.message, "No channels in this category")
        verify(findObject(screen, "categoryRail") !== null)
        verify(findObject(screen, "channelColumn") !== null)
        compare(findObject(screen, "inlinePlayer"), null)
        compare(screen.controller.categoryRows.count, 1)

        LocalizationManager.language = "tr"
        compare(overlay.message, "Bu kategoride kanal görünmüyor.")
    }

    // Each row's count is grouped as the interface language writes it and
    // follows a switch at once; the titles keep the one capitals rule.
    function test_theRailsCountsFollowALanguageSwitch() {
        const rail = createTemporaryObject(railComponent, testCase)
        const list = findObject(rail, "categoryList")
        verify(list !== null)
        tryVerify(() => list.itemAtIndex(1) !== null, 5000, "the rail drew its rows")
        compare(list.itemAtIndex(0).countText, "12,500")
        compare(list.itemAtIndex(1).countText, "1,500")
        compare(list.itemAtIndex(1).title, "US | ENTERTAINMENT")

        LocalizationManager.language = "tr"
        compare(list.itemAtIndex(0).countText, "12.500")
        compare(list.itemAtIndex(1).countText, "1.500")
        compare(list.itemAtIndex(1).title, "US | ENTERTAINMENT")
    }

    function test_theControlsDriveThePlayersPresentations() {
        const content = createTemporaryObject(playerComponent, testCase)
        const player = content.player
        const fullscreen = findObject(content, "fullscreenButton")
        verify(fullscreen !== null)
        mouseClick(fullscreen)
        verify(player.isFullscreenPresented)
        mouseClick(findObject(content, "pipButton"))
        verify(!player.isFullscreenPresented)
        verify(player.isPiPPresented)
        mouseClick(findObject(content, "pipButton"))
        verify(!player.isPiPPresented)

        // Mute: silence, then full volume.
        mouseClick(findObject(content, "muteButton"))
        compare(player.volume, 0)
        compare(findObject(content, "muteButton").name, "speaker.slash.fill")
        mouseClick(findObject(content, "muteButton"))
        compare(player.volume, 1)
    }

    // Hidden with its screen, the player leaves: an open mini-player closes
    // with it. Shown again, it comes back without the window.
    function test_aHiddenInlinePlayerClosesItsWindows() {
        const host = createTemporaryObject(hiddenHostComponent, testCase)
        const player = host.inline.player
        player.togglePictureInPicture()
        verify(player.isPiPPresented)
        host.visible = false
        verify(!player.isPiPPresented)
        host.visible = true
        verify(!player.isPiPPresented)
    }

    // The mini player answers the pointer with its own controls only: the
    // player's control layer under it is not there (its full-screen button
    // sat under the close button), and the close button names itself.
    function test_theMiniPlayerAnswersOnlyWithItsOwnControls() {
        const mini = createTemporaryObject(miniComponent, testCase)
        const close = findObject(mini, "closePiPButton")
        verify(close !== null)
        const fullscreen = findObject(mini, "fullscreenButton")
        verify(fullscreen !== null)
        verify(!fullscreen.visible, "the chrome's full-screen button takes no hover in the mini player")
        verify(!findObject(mini, "pipButton").visible)
        compare(close.tooltip, "Close PiP")
        LocalizationManager.language = "tr"
        compare(close.tooltip, "PiP'i kapat")

        // The inline player keeps its controls.
        const content = createTemporaryObject(playerComponent, testCase)
        verify(findObject(content, "fullscreenButton").visible)
    }

    // A failed channel's card stands clear of the previous / play / next
    // circles (a second click on Retry never lands on play/pause), hides
    // what is under it and takes the clicks that land on it.
    function test_theFailureCardStandsAboveThePlayButtonAndTakesItsClicks() {
        const content = createTemporaryObject(playerComponent, testCase)
        const failure = findObject(content, "livePlaybackFailure")
        const model = createTemporaryObject(failureStandIn, testCase)
        failure.model = model
        verify(failure.visible)
        const card = findObject(content, "playbackFailureCard")
        const retry = findObject(content, "playbackRetryButton")
        const play = findObject(content, "playPauseButton")
        const cardRect = card.mapToItem(content, 0, 0, card.width, card.height)
        const playRect = play.mapToItem(content, 0, 0, play.width, play.height)
        const retryRect = retry.mapToItem(content, 0, 0, retry.width, retry.height)
        verify(cardRect.y + cardRect.height <= playRect.y,
               "card " + JSON.stringify(cardRect) + " over play " + JSON.stringify(playRect))
        verify(retryRect.y + retryRect.height < playRect.y)
        // Clear of the top bar's buttons as well.
        const top = findObject(content, "fullscreenButton")
        const topRect = top.mapToItem(content, 0, 0, top.width, top.height)
        verify(cardRect.y >= topRect.y + topRect.height)
        verify(card.color.a >= 0.9, "the card hides the picture under it: " + card.color.a)

        mouseClick(retry)
        compare(model.retries, 1)

        const host = createTemporaryObject(failureOverSurfaceComponent, testCase)
        host.failure.model = createTemporaryObject(failureStandIn, testCase)
        const hostCard = findObject(host, "playbackFailureCard")
        mouseClick(hostCard, 4, 4)
        mouseClick(hostCard, hostCard.width - 4, hostCard.height - 4)
        compare(host.surfaceClicks, 0)
        mouseClick(host, 10, 10)
        compare(host.surfaceClicks, 1)
    }

    // The calendar button casts its accent's shadow.
    function test_theCalendarButtonCastsTheAccentsShadow() {
        const rail = createTemporaryObject(railComponent, testCase)
        const shadow = findObject(rail, "calendarButtonShadow")
        verify(shadow !== null)
        verify(shadow.visible)
        verify(Qt.colorEqual(shadow.color, rail.accent), String(shadow.color))
        compare(shadow.offsetY, 6)
        compare(shadow.blur, 12)
        fuzzyCompare(shadow.strength, 0.35, 0.001)
        verify(shadow.z < 0)
    }

    // The player's buttons name themselves in the interface language.
    function test_theControlsSpeakTheInterfaceLanguage_data() {
        return [
            { tag: "picture in picture", name: "pipButton", turkish: "Resim İçinde Resim",
              english: "Picture in Picture" },
            { tag: "full screen", name: "fullscreenButton", turkish: "Tam Ekran", english: "Full Screen" },
            { tag: "add to list", name: "addToListButton", turkish: "Listeye Ekle", english: "Add to List" }
        ]
    }

    function test_theControlsSpeakTheInterfaceLanguage(data) {
        const content = createTemporaryObject(playerComponent, testCase)
        const button = findObject(content, data.name)
        verify(button !== null)
        compare(button.tooltip, data.english)
        LocalizationManager.language = "tr"
        compare(button.tooltip, data.turkish)
    }
}
