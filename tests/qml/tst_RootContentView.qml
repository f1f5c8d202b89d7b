import QtQuick
import QtTest
import ZumliTV

TestCase {
    id: testCase
    name: "RootContentView"
    width: 900
    height: 600
    visible: true
    when: windowShown

    Component {
        id: rootComponent
        RootContentView {
            width: testCase.width
            height: testCase.height
        }
    }

    // The first Text below `item` whose text is `text`, or null.
    function findText(item, text) {
        if (item.text !== undefined && item.text === text)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findText(item.children[i], text)
            if (found)
                return found
        }
        return null
    }

    function test_showsTheTitleInTheMiddle() {
        const view = createTemporaryObject(rootComponent, testCase)
        verify(view, "RootContentView is created")
        const title = findText(view, "ZumliTV")
        verify(title !== null, "the title text exists")
        verify(title.visible)
        verify(Qt.colorEqual(title.color, "white"))
        verify(title.font.pixelSize >= 32)
        const centre = title.mapToItem(view, title.width / 2, title.height / 2)
        fuzzyCompare(centre.x, view.width / 2, 2)
        verify(Math.abs(centre.y - view.height / 2) < 60)
    }

    function test_drawsSomethingOtherThanOneColour() {
        const view = createTemporaryObject(rootComponent, testCase)
        waitForRendering(view)
        const image = grabImage(view)
        compare(image.width, view.width)
        // The background is dark; the title's middle row holds white pixels.
        verify(image.pixel(5, 5).r < 0.2)
        const title = findText(view, "ZumliTV")
        const row = Math.round(title.mapToItem(view, 0, title.height / 2).y)
        let white = 0
        for (let x = 0; x < view.width; ++x) {
            const px = image.pixel(x, row)
            if (px.r > 0.9 && px.g > 0.9 && px.b > 0.9)
                ++white
        }
        verify(white > 5, "white title pixels on row " + row + ": " + white)
    }
}
