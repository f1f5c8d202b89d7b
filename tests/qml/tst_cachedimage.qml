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
        id: posterSwatch
        Rectangle {
            width: 160
            height: 240
        }
    }

    Component {
        id: posterComponent
        CachedImage {
            width: 160
            height: 240
            fillMode: Image.PreserveAspectCrop
            placeholder: Component {
                Rectangle {
                    objectName: "placeholder"
                    color: "grey"
                }
            }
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
    function cachedAddress(color, shape) {
        serial += 1
        const address = "http://images.zumli.test/" + Date.now() + "-" + serial + ".png"
        const rect = createTemporaryObject(shape || swatch, testCase, { color: color })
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

    // The picture of `address` is drawn from its disk copy.
    function showsFileOf(view, address) {
        const shown = view.image.source.toString()
        return shown.indexOf("image://zumlidecoded/") === 0 && shown.endsWith(ImageCache.diskFilePath(address))
    }

    function test_placeholderThenImage() {
        const address = cachedAddress("red")
        const view = createTemporaryObject(viewComponent, testCase, { source: address })
        verify(!view.ready)
        verify(view.placeholderItem !== null, "the placeholder shows while loading")
        compare(view.placeholderItem.objectName, "placeholder")
        verify(!view.image.visible)

        tryVerify(function () { return view.ready }, 5000, "the image arrives")
        verify(showsFileOf(view, address), view.image.source)
        verify(view.image.visible)
        compare(view.placeholderItem, null)
        // Decoded at the displayed size (the 24×16 swatch is never scaled up).
        compare(view.image.sourceSize.width, Math.ceil(48 * Math.max(1, Screen.devicePixelRatio)))
        compare(view.image.implicitWidth, 24)
    }

    function test_memoryHitShowsTheImageAtOnce() {
        const address = cachedAddress("green")
        const first = createTemporaryObject(viewComponent, testCase, { source: address })
        tryVerify(function () { return first.ready }, 5000)

        const second = createTemporaryObject(viewComponent, testCase, { source: address })
        // No wait: the address is known and its pixels are decoded already.
        verify(!second.loading)
        verify(showsFileOf(second, address), second.image.source)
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
        verify(showsFileOf(view, newAddress), view.image.source)
        wait(100)
        verify(showsFileOf(view, newAddress), "a late result of the old load is dropped")
        const oldFile = ImageCache.diskFilePath(oldAddress)
        verify(shown.every(function (s) { return !s.endsWith(oldFile) }), "the old image never showed: " + shown)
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

    // Scrolling back through a poster grid: a poster whose view was
    // destroyed long ago, with 40 other posters shown and destroyed since,
    // shows at once when its view is made again, without a new decode.
    function test_posterShownLongAgoIsStillDecoded() {
        const first = cachedAddress("purple", posterSwatch)
        let view = createTemporaryObject(posterComponent, testCase, { source: first })
        tryVerify(function () { return view.ready }, 5000)
        view.destroy()
        for (let i = 0; i < 40; ++i) {
            const other = createTemporaryObject(posterComponent, testCase,
                                                { source: cachedAddress(Qt.rgba(i / 40, 0.5, 0.5, 1), posterSwatch) })
            tryVerify(function () { return other.ready }, 5000)
            other.destroy()
        }
        wait(0)
        view = createTemporaryObject(posterComponent, testCase, { source: first })
        verify(view.ready, "the poster is there when its view is made")
        compare(view.placeholderItem, null)
        verify(!view.loading)
        verify(showsFileOf(view, first), view.image.source)
        compare(view.image.implicitWidth, 160)
        compare(view.image.implicitHeight, 240)
    }
}
