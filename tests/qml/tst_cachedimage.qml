import QtQuick
import QtTest
import ZumliTV.Kit
import ZumliTV.Metadata

// The cached image view over the program's image cache. Images are put into
// the disk cache by the test itself (a grabbed swatch saved under the cache's
// file name), so no server is needed: a first view goes placeholder -> disk
// -> image, a later one is a memory hit.
TestCase {
    id: testCase
    name: "CachedImage"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: swatch
        Rectangle {
            width: 24
            height: 16
        }
    }

    Component {
        id: viewComponent
        CachedImage {
            width: 48
            height: 32
            placeholder: Component {
                Rectangle {
                    objectName: "placeholder"
                    color: "grey"
                }
            }
        }
    }

    property int serial: 0

    // A fresh address whose image is in the disk cache (and nowhere else).
    function cachedAddress(color) {
        serial += 1
        const address = "http://images.zumli.test/" + Date.now() + "-" + serial + ".png"
        const rect = createTemporaryObject(swatch, testCase, { color: color })
        let saved = false
        rect.grabToImage(function (result) {
            saved = result.saveToFile(ImageCache.diskFilePath(address))
        })
        tryVerify(function () { return saved }, 5000, "the image is in the disk cache")
        return address
    }

    function fileUrl(address) {
        return "file://" + ImageCache.diskFilePath(address)
    }

    function test_placeholderThenImage() {
        const address = cachedAddress("red")
        const view = createTemporaryObject(viewComponent, testCase, { source: address })
        verify(!view.ready)
        verify(view.placeholderItem !== null, "the placeholder shows while loading")
        compare(view.placeholderItem.objectName, "placeholder")
        verify(!view.image.visible)

        tryVerify(function () { return view.ready }, 5000, "the image arrives")
        compare(view.image.source.toString(), fileUrl(address))
        verify(view.image.visible)
        compare(view.placeholderItem, null)
        // Decoded at the displayed size.
        compare(view.image.sourceSize.width, Math.ceil(48 * Math.max(1, Screen.devicePixelRatio)))
    }

    function test_memoryHitShowsTheImageAtOnce() {
        const address = cachedAddress("green")
        const first = createTemporaryObject(viewComponent, testCase, { source: address })
        tryVerify(function () { return first.ready }, 5000)

        const second = createTemporaryObject(viewComponent, testCase, { source: address })
        // No wait: the address is known and its pixels are decoded already.
        verify(!second.loading)
        compare(second.image.source.toString(), fileUrl(address))
        verify(second.ready, "the image is there when the view is created")
        compare(second.placeholderItem, null)
    }

    function test_newSourceCancelsTheOldLoad() {
        const oldAddress = cachedAddress("blue")
        const newAddress = cachedAddress("yellow")
        const view = createTemporaryObject(viewComponent, testCase, { source: oldAddress })
        const shown = []
        view.image.sourceChanged.connect(function () { shown.push(view.image.source.toString()) })
        verify(view.loading)

        view.source = newAddress
        verify(view.placeholderItem !== null)
        tryVerify(function () { return view.ready }, 5000)
        compare(view.image.source.toString(), fileUrl(newAddress))
        wait(100)
        compare(view.image.source.toString(), fileUrl(newAddress), "a late result of the old load is dropped")
        verify(shown.indexOf(fileUrl(oldAddress)) < 0, "the old image never showed: " + shown)
    }

    function test_noSourceShowsThePlaceholder() {
        const view = createTemporaryObject(viewComponent, testCase)
        verify(!view.loading)
        verify(!view.ready)
        compare(view.image.source.toString(), "")
        verify(view.placeholderItem !== null)
        wait(50)
        verify(view.placeholderItem !== null)
    }
}
