import QtQuick
import QtTest
import ZumliTV.Details

// The detail pages' shared pieces, drawn off screen.
TestCase {
    id: testCase
    name: "Details"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component {
        id: metaRowComponent
        MacDetailMetaRow { width: 220 }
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

    // The value stays inside the row: a long one wraps beside its label
    // instead of running past the panel's edge.
    function test_aMetaValueStaysInsideItsRow_data() {
        return [
            { tag: "short", label: "YEAR", value: "2012" },
            { tag: "date", label: "FIRST AIR DATE", value: "19 February 2012" },
            { tag: "turkish date", label: "İLK YAYIN TARİHİ", value: "19 Şubat 2012" },
            { tag: "long", label: "WRITERS", value: "Ada Lovelace, Charles Babbage, Grace Hopper" },
        ]
    }
    function test_aMetaValueStaysInsideItsRow(data) {
        const row = createTemporaryObject(metaRowComponent, testCase, { label: data.label, value: data.value })
        const value = findObject(row, "metaValue")
        waitForRendering(row)
        const box = value.mapToItem(row, 0, 0, value.width, value.height)
        verify(box.x + box.width <= row.width + 0.5, "value ends at " + (box.x + box.width) + " in a row of " + row.width)
        verify(box.width > 0, "the value is drawn")
        verify(value.lineCount <= 2, "at most two lines: " + value.lineCount)
        if (data.tag === "short")
            verify(!value.truncated && value.width >= value.implicitWidth, "a short value is whole: " + value.width)
    }
}
