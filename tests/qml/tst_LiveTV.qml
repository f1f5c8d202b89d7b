import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Shell
import ZumliTV.Kit
import ZumliTV.LiveTV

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
