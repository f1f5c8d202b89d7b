import QtQuick
import QtTest
import ZumliTV.Guide

// The guide's state card, as the screen lays it out.
TestCase {
    id: testCase
    name: "Guide"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: panelComponent
        EPGStatePanel {
            icon: "calendar.badge.clock"
            title: "EPG not found"
            message: "No channels found in this category"
        }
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

    // At most 430 wide, else the offered width less 32 on each side.
    function test_cardWidthFollowsTheOfferedSpace_data() {
        return [
            { tag: "wide", width: 900, card: 430 },
            { tag: "exactly enough", width: 494, card: 430 },
            { tag: "narrow", width: 400, card: 336 },
        ]
    }
    function test_cardWidthFollowsTheOfferedSpace(data) {
        const panel = createTemporaryObject(panelComponent, testCase, { width: data.width, height: 700 })
        compare(findObject(panel, "stateCard").width, data.card)
    }

    // The card sits centred with at least 40 points above and 120 below.
    function test_cardKeepsItsMarginsAboveAndBelow_data() {
        return [
            { tag: "tall", height: 900 },
            { tag: "short", height: 420 },
        ]
    }
    function test_cardKeepsItsMarginsAboveAndBelow(data) {
        const panel = createTemporaryObject(panelComponent, testCase, { width: 600, height: data.height })
        const card = findObject(panel, "stateCard")
        verify(card.y >= 40)
        verify(panel.height - card.y - card.height >= 120 - 0.5)
        if (data.height - card.height >= 240)
            fuzzyCompare(card.y, (panel.height - card.height) / 2, 0.5)
    }

    function test_loadingShowsTheSpinnerInsteadOfTheSymbol() {
        const panel = createTemporaryObject(panelComponent, testCase, { width: 600, height: 600, isLoading: true })
        verify(findObject(panel, "stateSpinner").visible)
        verify(!findObject(panel, "stateSymbol").visible)
        panel.isLoading = false
        verify(!findObject(panel, "stateSpinner").visible)
        verify(findObject(panel, "stateSymbol").visible)
    }

    function test_aLongMessageStopsAtThreeLines() {
        const panel = createTemporaryObject(panelComponent, testCase, {
            width: 600, height: 600, message: "A long explanation of what went wrong. ".repeat(30) })
        const message = findObject(panel, "stateMessage")
        compare(message.lineCount, 3)
        verify(message.truncated)
    }
}
