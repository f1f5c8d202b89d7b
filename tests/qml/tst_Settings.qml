import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Settings

// The settings page driven through its views: the sidebar switches the
// section, the controls reach the controller's working copy and the store.
TestCase {
    id: testCase
    name: "Settings"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        SettingsView {
            width: testCase.width
            height: testCase.height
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

    // Scrolls the content column until the item is on screen.
    function reveal(page, item) {
        const flick = findObject(page, "settingsContent")
        const bottom = () => item.mapToItem(flick.contentItem, 0, 0).y + item.height
        tryVerify(() => flick.contentHeight >= bottom(), 3000, "the page is laid out")
        flick.contentY = Math.max(0, Math.min(bottom() - flick.height / 2, flick.contentHeight - flick.height))
        tryVerify(() => item.mapToItem(page, 0, 0).y + item.height <= page.height)
    }

    function openSection(page, raw) {
        const row = findObject(page, "section_" + raw)
        verify(row !== null, "sidebar row " + raw)
        mouseClick(row)
        tryCompare(page.controller, "selectedSection", raw)
    }

    function test_opensOnAppearanceAndSwitchesSections() {
        const page = createTemporaryObject(pageComponent, testCase)
        compare(page.controller.selectedSection, "appearance")
        tryVerify(() => findObject(page, "theme_dark") !== null)
        openSection(page, "about")
        tryVerify(() => findObject(page, "versionText") !== null)
        verify(findObject(page, "versionText").text.endsWith("· Linux"))
        verify(findObject(page, "theme_dark") === null)
    }

    function test_switchesWriteTheWorkingCopyAndShowTheToast() {
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "playback")
        const toggle = findObject(page, "autoPlayToggle")
        verify(toggle !== null)
        const before = page.controller.values.autoPlay
        mouseClick(toggle)
        tryCompare(page.controller.values, "autoPlay", !before)
        compare(toggle.checked, !before)
        tryCompare(page.controller.toast, "visible", true)
        compare(page.controller.toast.message, "Settings saved")

        const size = findObject(page, "size_large")
        reveal(page, size)
        mouseClick(size)
        tryCompare(page.controller.values, "fontSize", "large")
        verify(size.isSelected)
        mouseClick(findObject(page, "size_medium"))
        tryCompare(page.controller.values, "fontSize", "medium")
    }

    function test_theChangePinRowFollowsTheSwitch() {
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "privacy")
        const toggle = findObject(page, "parentControlToggle")
        const change = findObject(page, "changePinRow")
        verify(toggle !== null && change !== null)
        compare(page.controller.values.parentControlEnabled, false)
        verify(!change.visible)
        mouseClick(toggle)
        tryCompare(page.controller, "showParentControlSheet", true)
        tryCompare(change, "visible", true)
        page.controller.pinSheet.closed()
    }

    function test_aConfirmationRunsOnlyOnDelete() {
        const page = createTemporaryObject(pageComponent, testCase)
        openSection(page, "advanced")
        mouseClick(findObject(page, "resetSettingsButton"))
        tryCompare(page.controller, "alert", "resetSettings")
        page.controller.dismissAlert()
        compare(page.controller.alert, "")
        compare(page.controller.toast.visible, false)
    }
}
