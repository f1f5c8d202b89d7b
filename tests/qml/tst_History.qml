import QtQuick
import QtTest
import ZumliTV.History

// The history screen's pieces, drawn off screen.
TestCase {
    id: testCase
    name: "History"
    width: 400
    height: 500
    visible: true
    when: windowShown

    Component {
        id: tileOnWhite
        Rectangle {
            width: 400
            height: 500
            color: "white"
            property alias tile: tile
            HistoryPosterTile {
                id: tile
                x: 60
                y: 40
                width: 140
                entry: ({ title: "Dark Letter", kindLabel: "MOVIE", kindSymbol: "film", progress: 0.3 })
            }
        }
    }

    Component {
        id: channelTile
        HistoryChannelTile {
            x: 20
            y: 30
            width: 360
            entry: ({ title: "Kanal 1", image: "", age: "2 hours ago" })
        }
    }
    Component {
        id: spy
        SignalSpy {}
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

    // The channel card's remove button sits 16 in from its top and trailing
    // edges, over the arrow, and a click on it removes without opening.
    function test_theChannelCardsRemoveButtonSits16FromTopAndTrailingEdges() {
        const tile = createTemporaryObject(channelTile, testCase)
        const card = findObject(tile, "historyChannelCard")
        const button = findObject(tile, "historyRemove")
        const place = button.mapToItem(card, 0, 0)
        compare(place.y, 16)
        compare(card.width - (place.x + button.width), 16)
        compare(button.width, 28)
        compare(button.height, 28)
        const removed = createTemporaryObject(spy, testCase, { target: tile, signalName: "remove" })
        const opened = createTemporaryObject(spy, testCase, { target: tile, signalName: "open" })
        mouseClick(button)
        compare(removed.count, 1)
        compare(opened.count, 0)
    }

    // The poster's bottom corners are round: the pixel in the corner is the
    // page's (with the tile's shadow), like its neighbour just outside the
    // poster, and not the dark shade drawn across the poster's foot.
    function test_thePosterShadeKeepsTheRoundCorners() {
        const page = createTemporaryObject(tileOnWhite, testCase)
        waitForRendering(page)
        const image = grabImage(page)
        const tile = page.tile
        const bottom = tile.y + Math.round(tile.width * 1.5) - 1
        for (const side of [{ corner: tile.x, outside: tile.x - 2 },
                            { corner: tile.x + tile.width - 1, outside: tile.x + tile.width + 1 }]) {
            const inCorner = image.pixel(side.corner, bottom), beside = image.pixel(side.outside, bottom)
            const step = Math.abs(inCorner.r - beside.r) + Math.abs(inCorner.g - beside.g) + Math.abs(inCorner.b - beside.b)
            verify(step < 0.15, "corner pixel at x " + side.corner + " is " + inCorner + ", beside it " + beside)
        }
    }
}
